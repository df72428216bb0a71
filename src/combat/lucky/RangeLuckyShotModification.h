#pragma once

#include <memory>
#include <string>

#include "combat/modifications/IModification.h"
#include "combat/modifications/IModificationData.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Kestrel::Engine {
class GameObject;
}

namespace Cobbleton::Combat {

// A ranged lucky shot: gives the unit its lucky chance, with the projectile's reach as the lucky
// reach, and in a lucky cycle's hit moment fires its own gun with the lucky projectile (the
// ranged weapon stays silent then); its ammo strikes lucky hits with the boss share.
class RangeLuckyShotModification final : public IModification {
public:
    RangeLuckyShotModification() = default;
    RangeLuckyShotModification(int chance, std::shared_ptr<Kestrel::Engine::GameObject> luckyProjectile,
                               int bossDamagePercent, float radius, float speed, Kestrel::Engine::LayerMask layer,
                               float flightRange, std::shared_ptr<ShootPointData> shootPoint, AttachmentList attachments)
        : chance(chance),
          luckyProjectile(std::move(luckyProjectile)),
          bossDamagePercent(bossDamagePercent),
          radius(radius),
          speed(speed),
          layer(layer),
          flightRange(flightRange),
          shootPoint(std::move(shootPoint)),
          attachments(std::move(attachments)) {}

    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnUpdate(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    std::shared_ptr<IModification> Copy() const override;

    int chance = 0;
    std::shared_ptr<Kestrel::Engine::GameObject> luckyProjectile;
    int bossDamagePercent = 0;
    float radius = 0.1f;
    float speed = 10;
    Kestrel::Engine::LayerMask layer;
    float flightRange = 5;
    std::shared_ptr<ShootPointData> shootPoint = std::make_shared<ShootPointData>();
    AttachmentList attachments;
};

// Editor data: {"type": "RangeLuckyShotModificationData", "chance", "luckyProjectile": "Ammo/...",
// "bossDamagePercent", "speed", "radius", "flightRange", "shootPoint", "attachments"}.
class RangeLuckyShotModificationData final : public IModificationData {
public:
    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                               Kestrel::CancellationToken cancellation) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int chance = 0;
    Kestrel::Engine::AssetReference luckyProjectile;
    int bossDamagePercent = 0;
    float speed = 10;
    float radius = 0.1f;
    float flightRange = 5;
    std::shared_ptr<ShootPointData> shootPoint = std::make_shared<ShootPointData>();
    AttachmentDataList attachments;
};

}  // namespace Cobbleton::Combat
