#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Buildings {
class ActivationTrigger;
}

namespace Cobbleton::Units {

enum class CollisionDetection : std::int32_t { RestrictedBox = 0, DynamicSphere = 1 };

// One detection area of a detector.
struct CollisionDetectorSettings {
    CollisionDetection detection = CollisionDetection::RestrictedBox;
    // RestrictedBox: the box half-extent and the distance limit; DynamicSphere: the sphere radius.
    float radius = 1;
    Kestrel::Engine::LayerMask layerMask;
    // Half-angle in degrees of the sector around the caster's forward (RestrictedBox only).
    float angle = 90;
    bool showCollisionArea = true;
    Kestrel::Engine::Color gizmosColor = Kestrel::Engine::Color::White();

    CollisionDetectorSettings() = default;
    CollisionDetectorSettings(CollisionDetection detection, float radius,
                              Kestrel::Engine::LayerMask layerMask, float angle)
        : detection(detection), radius(radius), layerMask(layerMask), angle(angle) {}
    CollisionDetectorSettings(CollisionDetection detection, float radius,
                              Kestrel::Engine::LayerMask layerMask, float angle, bool showCollisionArea,
                              Kestrel::Engine::Color gizmosColor)
        : detection(detection),
          radius(radius),
          layerMask(layerMask),
          angle(angle),
          showCollisionArea(showCollisionArea),
          gizmosColor(gizmosColor) {}

    // "detection", "radius", "layerMask", "angle", "showCollisionArea", "gizmosColor".
    static void DeclareFields(Kestrel::Engine::FieldList<CollisionDetectorSettings>& fields);
};

// The pose a detector is measured from.
class ICaster {
public:
    virtual ~ICaster() = default;
    virtual Kestrel::Engine::Vector3 Position() const = 0;
    virtual Kestrel::Engine::Quaternion Rotation() const = 0;
    virtual Kestrel::Engine::Vector3 Forward() const = 0;
};

// Reads the pose live from a scene transform (the last pose once the object is gone).
class TransformCaster final : public ICaster {
public:
    explicit TransformCaster(Kestrel::Engine::Transform* transform);
    Kestrel::Engine::Vector3 Position() const override;
    Kestrel::Engine::Quaternion Rotation() const override;
    Kestrel::Engine::Vector3 Forward() const override;

private:
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform_;
    mutable Kestrel::Engine::Vector3 lastPosition_;
    mutable Kestrel::Engine::Quaternion lastRotation_ = Kestrel::Engine::Quaternion::Identity();
};

// A pose frozen at creation.
class StaticCaster final : public ICaster {
public:
    StaticCaster(Kestrel::Engine::Vector3 forward, Kestrel::Engine::Vector3 position,
                 Kestrel::Engine::Quaternion rotation)
        : forward_(forward), position_(position), rotation_(rotation) {}
    Kestrel::Engine::Vector3 Position() const override { return position_; }
    Kestrel::Engine::Quaternion Rotation() const override { return rotation_; }
    Kestrel::Engine::Vector3 Forward() const override { return forward_; }

    friend bool operator==(const StaticCaster& a, const StaticCaster& b) {
        return a.forward_ == b.forward_ && a.position_ == b.position_ && a.rotation_ == b.rotation_;
    }

private:
    Kestrel::Engine::Vector3 forward_;
    Kestrel::Engine::Vector3 position_;
    Kestrel::Engine::Quaternion rotation_;
};

using CollisionAreaList = std::vector<CollisionDetectorSettings>;
using EntityList = std::vector<Kestrel::Ecs::Entity>;

// The detection areas around a caster. Its area list comes from a shared pool and goes back on
// Dispose (the stash disposes it once the collision initializer ran).
struct CollisionDetector {
    std::shared_ptr<ICaster> caster;
    Kestrel::Engine::Vector3 previousPosition;
    std::unique_ptr<CollisionAreaList> collisionAreas;

    static CollisionDetector Create(const CollisionDetectorSettings& collisionArea,
                                    Kestrel::Engine::Vector3 forward, Kestrel::Engine::Vector3 position,
                                    Kestrel::Engine::Quaternion rotation);
    static CollisionDetector Create(Kestrel::Engine::Transform* caster,
                                    const CollisionDetectorSettings& collisionArea);
    // A projectile sweeps from where it was fired.
    static CollisionDetector Create(Kestrel::Engine::Transform* caster,
                                    const CollisionDetectorSettings& collisionArea,
                                    Kestrel::Engine::Vector3 previousPosition);
    // A detector over the given areas (copied into a pooled list), so editor data is never changed in place.
    static CollisionDetector Create(std::shared_ptr<ICaster> caster, const CollisionAreaList& collisionAreas,
                                    Kestrel::Engine::Vector3 previousPosition);

    const CollisionAreaList& CollisionAreas() const;
    // Adds the radius to every area's radius.
    void ExpandRadius(float radius);
    void Dispose();
};

// The shared result of detection: entered during this frame's steps, in contact after the latest
// step, and exited during this frame's steps. Entries may be dead: readers test each one. The lists
// come from the shared entity-list pool and go back on Dispose.
struct CollisionUpdateFrame {
    std::unique_ptr<EntityList> collisionEnter;
    std::unique_ptr<EntityList> activeCollision;
    std::unique_ptr<EntityList> collisionExit;

    static CollisionUpdateFrame Create();
    bool HasCollisionWith(const Kestrel::Ecs::Entity& entity) const;
    void SetCollisions(const EntityList& entities);
    void Dispose();
};

// A detection step ran for the detector this frame (removed in the cleanup phase).
struct CollisionDataReady {};
// The detector is muted: no detection runs for it and its contacts turn into exits.
struct CollisionDetectionBlockFlag {};

// An entity detectors can find; its area trigger (if any) hears who enters and leaves.
struct CollisionTarget {
    Kestrel::Engine::Ref<Buildings::ActivationTrigger> activationTrigger;

    void FireOnActivate(Kestrel::Ecs::Entity detector) const;
    void FireOnDeactivate(Kestrel::Ecs::Entity detector) const;

    static void DeclareFields(Kestrel::Engine::FieldList<CollisionTarget>& fields);
};

// A target zone that activates only for a detector that stands still.
struct ActivationZone {
    bool requiresStopForActivation = false;
    bool isAwaitingActivation = false;
};

// Whether an entity is alive: not null, not disposed, a valid id, in a world.
inline bool IsAliveEntity(const Kestrel::Ecs::Entity& entity) {
    return !entity.IsNull() && entity.IsAlive();
}

// Scene side of a detector: {"type": "CollisionDetectorProvider", "fields": {"collisionAreas": [...],
// "drawAreas": false}}. Its entity gets a detector over its own transform and a fresh update frame.
class CollisionDetectorProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CollisionDetectorProvider>& fields);

    CollisionAreaList collisionAreas;
    bool drawAreas = false;

    // The editor's reset: every area a shown, white RestrictedBox of radius 1 and angle 90 on no layer.
    void ResetAreas();

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// Scene side of a target: {"type": "CollisionTargetProvider", "fields": {"activationTrigger": {"ref": N}}};
// without the field the trigger on the same object is taken, as the editor's reset does.
class CollisionTargetProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CollisionTargetProvider>& fields);

    CollisionTarget data;

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// Scene side of an activation zone: takes `requiresStopForCollision` of the trigger on its object.
class ActivationZoneProvider final : public Kestrel::Ecs::EntityProvider {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Units

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Units::CollisionDetection> {
    static constexpr std::array<std::pair<Cobbleton::Units::CollisionDetection, std::string_view>, 2> values{{
        {Cobbleton::Units::CollisionDetection::RestrictedBox, "RestrictedBox"},
        {Cobbleton::Units::CollisionDetection::DynamicSphere, "DynamicSphere"},
    }};
};
