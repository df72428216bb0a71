#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "combat/components/CombatComponents.h"
#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Combat {

// Where a projectile leaves its unit, in the unit's local space (editor data).
struct ShootPointData {
    Kestrel::Engine::Vector3 point;
    Kestrel::Engine::Vector3 direction = Kestrel::Engine::Vector3::Forward();

    ShootPoint Build(Kestrel::Engine::Transform* transform) const { return {point, direction, transform}; }
    // {"point": {"x", "y", "z"}, "direction": {"x", "y", "z"}}.
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A ranged weapon: while added it sets the unit's attack and HasRangeWeaponFlag; at each ordinary
// hit moment it makes a gun that fires its projectiles in the same frame.
class RangeWeaponModification : public IRangeWeaponModification {
public:
    RangeWeaponModification() = default;
    RangeWeaponModification(std::shared_ptr<Kestrel::Engine::GameObject> projectile, int damage, float attackSpeed,
                            float speed, float radius, float flightRange, Kestrel::Engine::LayerMask layer,
                            std::shared_ptr<ShootPointData> shootPoint, AttachmentList attachments)
        : projectile(std::move(projectile)),
          damage(damage),
          attackSpeed(attackSpeed),
          speed(speed),
          radius(radius),
          flightRange(flightRange),
          layer(layer),
          shootPoint(std::move(shootPoint)),
          attachments(std::move(attachments)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) final {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // A plain ranged weapon with the same values and copies of the attachments (also of a
    // boomerang, which loses its return).
    std::shared_ptr<IModification> Copy() const final;

    // A new gun of the unit: ammo range = the unit's collider radius + flightRange; one shot,
    // straight, one-hit and single-target, the unit's effects copied for the muzzle flash; then the
    // attachments. It fires in this frame.
    static Kestrel::Ecs::Entity CreateGun(const std::shared_ptr<Kestrel::Engine::GameObject>& projectile, float radius,
                                          float speed, float flightRange, Kestrel::Engine::LayerMask layer,
                                          const ShootPointData& shootPoint, const AttachmentList& attachments,
                                          Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit);

    // The first attachment that is a T, or null.
    template <class T>
    std::shared_ptr<T> GetAttachment() const {
        for (const auto& attachment : attachments) {
            if (auto typed = std::dynamic_pointer_cast<T>(attachment)) {
                return typed;
            }
        }
        return nullptr;
    }

    friend bool operator==(const RangeWeaponModification& a, const RangeWeaponModification& b) {
        return typeid(a) == typeid(b) && a.projectile == b.projectile && a.damage == b.damage &&
               a.attackSpeed == b.attackSpeed && a.speed == b.speed && a.radius == b.radius &&
               a.flightRange == b.flightRange && a.layer.value == b.layer.value && a.shootPoint == b.shootPoint &&
               a.attachments == b.attachments && a.ExtraEquals(b);
    }

    std::shared_ptr<Kestrel::Engine::GameObject> projectile;
    int damage = 1;
    float attackSpeed = 1;
    float speed = 10;
    float radius = 0.1f;
    float flightRange = 5;
    Kestrel::Engine::LayerMask layer;
    std::shared_ptr<ShootPointData> shootPoint = std::make_shared<ShootPointData>();
    AttachmentList attachments;

protected:
    virtual bool ExtraEquals(const RangeWeaponModification&) const { return true; }
};

// Editor data: {"type": "RangeWeaponModificationData", "projectile": "Ammo/Arrow", "damage",
// "attackSpeed", "speed", "radius", "flightRange", "shootPoint", "attachments"}. A speed of 0 or
// less warns while reading.
class RangeWeaponModificationData : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                               Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference projectile;
    int damage = 1;
    float attackSpeed = 1;
    float speed = 10;
    float radius = 0.1f;
    float flightRange = 5;
    std::shared_ptr<ShootPointData> shootPoint = std::make_shared<ShootPointData>();
    AttachmentDataList attachments;
};

// A ranged weapon whose projectile is the weapon itself: the shown weapon hides on the throw and
// comes back after the projectile ends (BoomerangSystem, BoomerangReturnSystem).
class BoomerangModification final : public RangeWeaponModification {
public:
    BoomerangModification() = default;
    BoomerangModification(RangeWeaponModification ranged, float returnDelayAfterHit, float returnClipDuration,
                          float returnClipSpeedMultiplier, std::string hitVfxKey)
        : RangeWeaponModification(std::move(ranged)),
          returnDelayAfterHit(returnDelayAfterHit),
          returnClipDuration(returnClipDuration),
          returnClipSpeedMultiplier(returnClipSpeedMultiplier),
          hitVfxKey(std::move(hitVfxKey)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;

    float returnDelayAfterHit = 0;
    // How long the catch-back clip lasts, and by how much it is sped up to last that long.
    float returnClipDuration = 0;
    float returnClipSpeedMultiplier = 1;
    std::string hitVfxKey;

protected:
    bool ExtraEquals(const RangeWeaponModification& other) const override;
};

// Editor data: the ranged weapon's fields and "returnDelayAfterHit", "returnClipDuration" (the
// clip's natural length), "returnClipSpedUpDuration" (how long it is to last), "hitVfxKey".
class BoomerangModificationData final : public RangeWeaponModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                               Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    float returnDelayAfterHit = 0;
    float returnClipDuration = 0;
    float returnClipSpedUpDuration = 0;
    std::string hitVfxKey;
};

}  // namespace Cobbleton::Combat
