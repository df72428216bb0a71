/*
 * Declares the loaded definitions and the runtime skills built from them, in matching pairs. A
 * definition holds only parameters and can be shared by many units; its Create makes a separate
 * skill that copies them. The runtime classes plug into BaseSkill through overrides for readiness,
 * casting, the effect and the reach. Stash pointers are filled in OnAdd, so a skill has to be
 * added to a unit before those lookups give results.
 */
#pragma once

#include <memory>
#include <vector>

#include "combat/skills/BaseSkill.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "fx/PointType.h"

namespace Kestrel::Engine {
// A forward declaration is enough, as this header holds the type only through shared_ptr.
class GameObject;
}
namespace Cobbleton::Ecs::Common {
// Only a pointer to the stash of this type appears here, so the full component is left to the
// source file.
struct PhysicsComponent;
}

namespace Cobbleton::Combat {

struct TargetComponent;

// One projectile of a volley, loaded: its delay after the effect moment, damage and effects.
struct ProjectileCreationData {
    // Counted per projectile from the effect moment, not from the projectile before it: delays 0.1
    // and 0.3 are 0.2 apart.
    float delayOnInvoke = 0;
    int damage = 0;
    std::shared_ptr<Kestrel::Engine::GameObject> projectileTemplate;
    Fx::PointType hitVFXPointType = Fx::PointType::Head;
    std::shared_ptr<Kestrel::Engine::GameObject> hitVFX;
    std::shared_ptr<Kestrel::Engine::GameObject> destroyVFX;
};

class ProjectileDamageSkillCreationData final : public SkillCreationData {
public:
    // Copying the base carries over every common field, including ShouldReadyOnStart, which the
    // long SkillCreationData constructor does not take. Inside the initializers the repeated names
    // mean the parameters, so the list is moved from the argument into the member.
    ProjectileDamageSkillCreationData(const SkillCreationData& base, std::vector<ProjectileCreationData> projectileCreationData,
                                      float range, float speed, float width, float triggerRadius,
                                      ShootPointData shootPoint)
        : SkillCreationData(base),
          projectileCreationData(std::move(projectileCreationData)),
          range(range),
          speed(speed),
          width(width),
          triggerRadius(triggerRadius),
          shootPoint(shootPoint) {}
    std::shared_ptr<BaseSkill> Create() override;

    std::vector<ProjectileCreationData> projectileCreationData;
    float range = 0;
    float speed = 0;
    float width = 0;
    // Largest distance to the target at which the skill becomes ready; independent of range, which
    // limits the flight.
    float triggerRadius = 0;
    ShootPointData shootPoint;
};

class MeleeAttackSkillCreationData final : public SkillCreationData {
public:
    MeleeAttackSkillCreationData(const SkillCreationData& base, float damageRadius, float damageAngle, int damage,
                                 std::shared_ptr<Kestrel::Engine::GameObject> hitVfx, Fx::PointType hitPointType)
        : SkillCreationData(base),
          damageRadius(damageRadius),
          damageAngle(damageAngle),
          damage(damage),
          hitVfx(std::move(hitVfx)),
          hitPointType(hitPointType) {}
    std::shared_ptr<BaseSkill> Create() override;

    // Serves as the ready distance, the reported cast distance and the size of the hit area, so
    // changing it moves all three together.
    float damageRadius = 0;
    float damageAngle = 0;
    int damage = 0;
    std::shared_ptr<Kestrel::Engine::GameObject> hitVfx;
    Fx::PointType hitPointType = Fx::PointType::Head;
};

// Not final, unlike the other definitions, because the on-target variant extends it and reuses its
// numbers.
class AreaDamageSkillCreationData : public SkillCreationData {
public:
    AreaDamageSkillCreationData(const SkillCreationData& base, float triggerRadius, float damageRadius, int damage)
        : SkillCreationData(base), triggerRadius(triggerRadius), damageRadius(damageRadius), damage(damage) {}
    std::shared_ptr<BaseSkill> Create() override;

    // The two radii do different work: with triggerRadius 4 and damageRadius 6, the skill becomes
    // ready at a target distance of up to 4, and the hit then covers a sphere of 6.
    float triggerRadius = 0;
    float damageRadius = 0;
    int damage = 0;
};

class AreaDamageOnTargetSkillCreationData final : public AreaDamageSkillCreationData {
public:
    // Takes a finished area definition and copies it whole, so the common fields and the area
    // numbers need not be passed again.
    AreaDamageOnTargetSkillCreationData(const AreaDamageSkillCreationData& area,
                                        std::shared_ptr<Kestrel::Engine::GameObject> castVfx,
                                        std::shared_ptr<Kestrel::Engine::GameObject> invokeVfx)
        : AreaDamageSkillCreationData(area), castVfx(std::move(castVfx)), invokeVfx(std::move(invokeVfx)) {}
    std::shared_ptr<BaseSkill> Create() override;

    std::shared_ptr<Kestrel::Engine::GameObject> castVfx;
    std::shared_ptr<Kestrel::Engine::GameObject> invokeVfx;
};

// Fires one delayed straight projectile per entry, each with its own damage and effects, once the
// caster faces its target.
class ProjectileDamageSkill final : public BaseSkill {
public:
    explicit ProjectileDamageSkill(const ProjectileDamageSkillCreationData& data);
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Half the projectile's width, so a width of 1.5 gives 0.75 to each side of the flight line.
    float DamageSpreadRadius() const override { return width * 0.5f; }

protected:
    void InvokeEffectInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Returns false while the caster is still turning, which means "try again later" and not that
    // the cast has failed for good.
    bool TryCastInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool IsReadyInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // The range from the caster's body.
    float GetCastMaxDistance(Kestrel::Ecs::Entity unit) override;

private:
    std::vector<ProjectileCreationData> projectiles;
    float range = 0;
    float speed = 0;
    float width = 0;
    float triggerRadius = 0;
    ShootPointData shootPoint;
    // Not owned. Null until OnAdd runs, and GetCastMaxDistance then leaves out the body radius.
    Kestrel::Ecs::Stash<Ecs::Common::PhysicsComponent>* physics_ = nullptr;
};

// Strikes the nearest hostile unit in a sector frozen when the cast starts, showing the skill's own
// hit effect for that strike only.
class MeleeAttackSkill final : public BaseSkill {
public:
    explicit MeleeAttackSkill(const MeleeAttackSkillCreationData& data);
    float DamageSpreadRadius() const override { return damageAngle; }

protected:
    void InvokeEffectInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // On success it leaves CastSkillData and SkillVfx on the caster; the effect step relies on the
    // first of them for the strike's pose.
    bool TryCastInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool IsReadyInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    float GetCastMaxDistance(Kestrel::Ecs::Entity) override { return damageRadius; }

private:
    float damageRadius = 0;
    float damageAngle = 0;
    int damage = 0;
    // May be null, in which case the strike keeps the caster's own hit effect.
    std::shared_ptr<Kestrel::Engine::GameObject> hitVfx;
    Fx::PointType hitPointType = Fx::PointType::Head;
};

// Strikes the hostile unit nearest the caster inside a sphere around the origin frozen at the cast.
class AreaDamageSkill : public BaseSkill {
public:
    explicit AreaDamageSkill(const AreaDamageSkillCreationData& data);

protected:
    void InvokeEffectInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool TryCastInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool IsReadyInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    // Reports the blast size and not the trigger distance; the ready check uses triggerRadius
    // instead.
    float GetCastMaxDistance(Kestrel::Ecs::Entity) override { return damageRadius; }
    // Freezes the cast origin; false when it has no transform.
    bool FreezeOrigin(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit);

    float triggerRadius = 0;
    float damageRadius = 0;
    int damage = 0;
};

// The area blast centred where the caster's target stood when the cast began.
class AreaDamageOnTargetSkill final : public AreaDamageSkill {
public:
    explicit AreaDamageOnTargetSkill(const AreaDamageOnTargetSkillCreationData& data);
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;

protected:
    // Adds a living target and a finished turn to the base rule, then stores the effects at the
    // frozen origin. The effect step is inherited unchanged.
    bool TryCastInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    const Ecs::Common::TransformComponent* GetCastOrigin(Kestrel::Ecs::Entity unit) override;

private:
    std::shared_ptr<Kestrel::Engine::GameObject> castVfx;
    std::shared_ptr<Kestrel::Engine::GameObject> invokeVfx;
    // Not owned, and filled in OnAdd because GetCastOrigin receives no world. While it is null
    // there is no origin, so no cast can start.
    Kestrel::Ecs::Stash<TargetComponent>* targets_ = nullptr;
};

}  // namespace Cobbleton::Combat
