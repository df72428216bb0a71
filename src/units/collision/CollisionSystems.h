#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ecs/World.h"
#include "units/collision/CollisionComponents.h"
#include "units/movement/MovementComponents.h"
#include "world/systems/SimpleFixedUpdateSystem.h"
#include "world/systems/SimpleInitializer.h"

namespace Kestrel::Engine {
class Collider;
}

namespace Cobbleton::Units {

// Makes the detector and update-frame stashes disposing, so their pooled lists go back when either
// component leaves or its entity goes.
class CollisionDisposeInitializer final : public Ecs::Systems::SimpleInitializer {
public:
    void OnAwake() override;
};

using ColliderBuffer = std::vector<Kestrel::Engine::Collider*>;

// Adds to `collided` (once each) the entities with CollisionTarget that one area of a detector finds.
class ICollisionDetection {
public:
    virtual ~ICollisionDetection() = default;
    virtual void Collide(EntityList& collided, ColliderBuffer& buffer, const CollisionDetector& detector,
                         std::size_t areaIndex) const = 0;
};

// An oriented box of half-extent `radius` around the caster, narrowed to colliders whose bounds lie
// within `radius` and whose point nearest the box tip lies in the sector of `angle` around forward.
class RestrictedBoxCollisionDetection final : public ICollisionDetection {
public:
    void Collide(EntityList& collided, ColliderBuffer& buffer, const CollisionDetector& detector,
                 std::size_t areaIndex) const override;

    static bool IsInSector(const ICaster& caster, const Kestrel::Engine::Collider& collider, float radius,
                           float angle);
};

// A capsule swept from the previous caster position to the present one.
class DynamicSphereCollisionDetection final : public ICollisionDetection {
public:
    void Collide(EntityList& collided, ColliderBuffer& buffer, const CollisionDetector& detector,
                 std::size_t areaIndex) const override;
};

// The detection loop, generic over the component that stores one step's result.
template <class T>
class BaseCollisionDetectionSystem : public Ecs::Systems::SimpleFixedUpdateSystem<> {
public:
    static constexpr std::size_t BufferSize = 1024;

protected:
    virtual void SetCollisions(Kestrel::Ecs::Entity entity, T& result, const EntityList& collided) = 0;
};

// Once per fixed step: finds every unblocked detector's contacts, moves a blocked detector's contacts
// to its exits, and records each caster's position for the next swept query.
class FrameCollisionDetectionSystem final : public BaseCollisionDetectionSystem<CollisionUpdateFrame> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    void SetCollisions(Kestrel::Ecs::Entity entity, CollisionUpdateFrame& result,
                       const EntityList& collided) override;

private:
    void FindCollisions();
    void UpdatePositions();
    void CleanupBlockedDetectors();

    RestrictedBoxCollisionDetection box_;
    DynamicSphereCollisionDetection sphere_;
    std::array<const ICollisionDetection*, 2> detections_{};
    ColliderBuffer buffer_;
    EntityList stepSet_;

    Kestrel::Ecs::Filter* detecting_ = nullptr;
    Kestrel::Ecs::Filter* detectors_ = nullptr;
    Kestrel::Ecs::Filter* blocked_ = nullptr;
    Kestrel::Ecs::Stash<CollisionDetector>* detectorStash_ = nullptr;
    Kestrel::Ecs::Stash<CollisionUpdateFrame>* frames_ = nullptr;
    Kestrel::Ecs::Stash<CollisionDataReady>* ready_ = nullptr;
};

// Holds back a zone's enter until the detecting unit stands still inside it.
class ActivationZoneCollisionFilterSystem final
    : public Ecs::Systems::SimpleFixedUpdateSystem<MovementComponent, CollisionUpdateFrame> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, MovementComponent& movement, CollisionUpdateFrame& frame,
                 float deltaTime) override;

private:
    Kestrel::Ecs::Stash<ActivationZone>* zones_ = nullptr;
};

// Fires the area triggers of the targets entered and exited. A handler's exception is logged and
// the loop goes on, on exit as on enter.
class CollisionNotificationSystem final : public Ecs::Systems::SimpleFixedUpdateSystem<CollisionUpdateFrame> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CollisionUpdateFrame& frame, float deltaTime) override;

private:
    Kestrel::Ecs::Stash<CollisionTarget>* targets_ = nullptr;
};

}  // namespace Cobbleton::Units
