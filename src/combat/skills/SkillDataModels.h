/*
 * Declares the editor models of the skill kinds, each adding its own numbers and asset references
 * to the shared skill fields. ReadJson fills a model, calling its base first, and Create then
 * turns the filled model into creation data with the assets loaded. The area kinds share their
 * radii and damage through a common base.
 */
#pragma once

#include <memory>
#include <vector>

#include "combat/skills/SkillDataModel.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "fx/PointType.h"

namespace Kestrel {
// A forward declaration is enough, as the registry is only taken by reference here.
class DataAssetRegistry;
}

namespace Cobbleton::Combat {

// One projectile of a volley as the editor writes it.
struct ProjectileData {
    float delayOnInvoke = 0;
    int damage = 0;
    // Reading fills in just the key; the object itself is loaded during Create.
    Kestrel::Engine::AssetReference projectile;
    Fx::PointType hitVFXPointType = Fx::PointType::Head;
    Kestrel::Engine::AssetReference hitVFX;
    Kestrel::Engine::AssetReference destroyVFX;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A volley of projectiles toward the target, telegraphed as a stripe.
class ProjectileDamageDataModel final : public SkillDataModel {
public:
    // An empty list is accepted by Create and gives a volley without projectiles.
    std::vector<ProjectileData> projectiles;
    float triggerRadius = 0;
    float range = 0;
    float width = 0;
    float speed = 0;
    ShootPointData shootPoint;

    // The returned task works on copies, so later changes to the model do not reach it.
    Kestrel::Task<std::shared_ptr<SkillCreationData>> Create(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                              Kestrel::CancellationToken cancellation) override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// A strike in a sector, telegraphed as a sprite sector.
class MeleeAttackSkillDataModel final : public SkillDataModel {
public:
    float attackRadius = 0;
    float attackAngle = 0;
    int damage = 0;
    Kestrel::Engine::AssetReference hitSkillVfx;
    Fx::PointType hitPointType = Fx::PointType::Head;

    Kestrel::Task<std::shared_ptr<SkillCreationData>> Create(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                              Kestrel::CancellationToken cancellation) override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// Holds what the area kinds have in common; it stays abstract because it does not implement
// Create.
class BaseAreaDamageDataModel : public SkillDataModel {
public:
    float triggerRadius = 0;
    float damageRadius = 0;
    int damage = 0;

    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// A blast around the caster.
class AreaDamageDataModel final : public BaseAreaDamageDataModel {
public:
    Kestrel::Task<std::shared_ptr<SkillCreationData>> Create(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                              Kestrel::CancellationToken cancellation) override;
};

// A blast where the caster's target stood at the cast, with cast and invoke effects.
class AreaDamageOnTargetDataModel final : public BaseAreaDamageDataModel {
public:
    // Either effect may be left empty, which gives a null in the creation data.
    Kestrel::Engine::AssetReference castSkillVfx;
    Kestrel::Engine::AssetReference invokeSkillVfx;

    Kestrel::Task<std::shared_ptr<SkillCreationData>> Create(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                                              Kestrel::CancellationToken cancellation) override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

void RegisterSkillDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Combat
