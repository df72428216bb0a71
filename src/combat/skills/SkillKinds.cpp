/*
 * Implements skill kinds that wait until the caster's living target is close enough, prepare a
 * cast, and later create entities that carry the damage. Each definition's Create builds a runtime
 * skill from itself. Readiness is a distance check; the cast step turns the caster, freezes an
 * origin or does both; the effect step builds either one hit entity or one gun per projectile. For
 * melee and area skills, CastSkillData on the caster carries the pose from cast to effect, so the
 * cast step has to succeed first and CreateSkillHit consumes the pose. Projectile skills read the
 * caster's pose at the effect itself.
 */
#include "combat/skills/SkillKinds.h"

#include "combat/battle/HitComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/ShotEffects.h"
#include "platform/engine/objects/GameObject.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/EntityRegistry.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Ecs::Common::TransformComponent;

namespace {

// Shared by the melee override and the ammo override, so both replace the effect under the same
// id.
constexpr const char* HitEffectId = "hit";

// The caster's current target while it lives; none once it has gone or died.
Entity LiveTarget(World& world, Entity unit) {
    // HasCurrentTarget is tested before the dead flag, so target->current is looked up only when
    // there is one. Every failing case gives the null entity, which callers test with IsNull.
    const TargetComponent* target = world.GetStash<TargetComponent>().TryGet(unit);
    if (target == nullptr || !target->HasCurrentTarget() || world.GetStash<IsDeadFlag>().Has(target->current)) {
        return {};
    }
    return target->current;
}

// Compares squared lengths, which avoids a square root and counts the boundary as inside. With
// radius 5 and offset (3, 0, 4), 9 + 0 + 16 = 25 is not above 25, so the result is true. The
// height difference counts too, and the distance runs between the two transform positions with no
// body radius added.
bool TargetWithin(World& world, Entity unit, float radius) {
    const Entity target = LiveTarget(world, unit);
    if (target.IsNull()) {
        return false;
    }
    auto& transforms = world.GetStash<TransformComponent>();
    const TransformComponent* own = transforms.TryGet(unit);
    const TransformComponent* other = transforms.TryGet(target);
    // Both the component and the engine transform it wraps can be null, so both are checked on
    // both units before any position is read; a missing one counts as out of range.
    if (own == nullptr || other == nullptr || own->Transform() == nullptr || other->Transform() == nullptr) {
        return false;
    }
    const Kestrel::Engine::Vector3 offset = other->Transform()->Position() - own->Transform()->Position();
    return offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= radius * radius;
}

// False until the unit faces its target: the first call asks for a smooth turn, the call after it
// completed drops the request and lets the cast go on.
bool TurnToTarget(World& world, Entity unit) {
    auto& looks = world.GetStash<LookAtTargetFlag>();
    LookAtTargetFlag* look = looks.TryGet(unit);
    // A turn takes at least two calls, since the call that sets the request returns false. The
    // callers are retried on later frames, and the flag on the unit is the only memory between
    // those tries.
    if (look == nullptr) {
        looks.Set(unit, LookAtTargetFlag{true, false});
        return false;
    }
    if (!look->isComplete) {
        return false;
    }
    // The finished request has to go: if it stayed, the next cast would find isComplete already
    // set and skip its own turn.
    looks.Remove(unit);
    return true;
}

// The values follow the order CastSkillData is built in: forward, position, rotation.
CastSkillData OriginOf(const Kestrel::Engine::Transform& transform) {
    return CastSkillData{transform.Forward(), transform.Position(), transform.Rotation()};
}

// A one-shot hit on behalf of the caster over one area at the frozen origin, dealing `damage` to
// the nearest hostile unit it finds.
void CreateSkillHit(World& world, Entity unit, const Units::CollisionDetectorSettings& area, int damage) {
    auto& casts = world.GetStash<CastSkillData>();
    CastSkillData origin;
    // A pose frozen by the cast step wins, so the hit lands where the cast was aimed even if the
    // caster or target has moved since. Without one the caster's present transform is used, and
    // without that the default CastSkillData stays.
    if (const CastSkillData* frozen = casts.TryGet(unit)) {
        origin = *frozen;
    } else if (const TransformComponent* transform = world.GetStash<TransformComponent>().TryGet(unit);
               transform != nullptr && transform->Transform() != nullptr) {
        origin = OriginOf(*transform->Transform());
    }
    const Entity hit = world.CreateEntity();
    // The hit is a separate entity described only by its components; the caster is named in the
    // request, and the damage given here travels as an override.
    world.GetStash<CreateHitRequest>().Set(hit, {unit});
    world.GetStash<DestroyOnHitFlag>().TryAdd(hit);
    world.GetStash<OverrideDamageHit>().Set(hit, {damage});
    world.GetStash<Units::CollisionDetector>().Set(
        hit, Units::CollisionDetector::Create(area, origin.forward, origin.position, origin.rotation));
    world.GetStash<SingleTargetHit>().TryAdd(hit);
    // The frozen pose serves one hit. Left on the caster, it would be picked up by a later hit
    // whose cast had not stored a new one.
    casts.Remove(unit);
}

}  // namespace

// Each call returns a new skill, which matters because a definition is shared between units while
// a skill keeps state of its own, such as the stash pointer set in OnAdd.
std::shared_ptr<BaseSkill> ProjectileDamageSkillCreationData::Create() {
    return std::make_shared<ProjectileDamageSkill>(*this);
}
std::shared_ptr<BaseSkill> MeleeAttackSkillCreationData::Create() { return std::make_shared<MeleeAttackSkill>(*this); }
std::shared_ptr<BaseSkill> AreaDamageSkillCreationData::Create() { return std::make_shared<AreaDamageSkill>(*this); }
std::shared_ptr<BaseSkill> AreaDamageOnTargetSkillCreationData::Create() {
    return std::make_shared<AreaDamageOnTargetSkill>(*this);
}

// Copies the projectile list and the numbers, so these fields do not depend on the definition
// afterwards; the templates and effects inside the list stay shared through their shared_ptr.
ProjectileDamageSkill::ProjectileDamageSkill(const ProjectileDamageSkillCreationData& data)
    : BaseSkill(data),
      projectiles(data.projectileCreationData),
      range(data.range),
      speed(data.speed),
      width(data.width),
      triggerRadius(data.triggerRadius),
      shootPoint(data.shootPoint) {}

void ProjectileDamageSkill::OnAdd(World& world, Entity unit) {
    BaseSkill::OnAdd(world, unit);
    // Kept because GetCastMaxDistance receives only the unit and has no world to ask.
    physics_ = &world.GetStash<Ecs::Common::PhysicsComponent>();
}

// Uses triggerRadius, not the flight range, so a projectile may fly further than the distance at
// which the skill becomes ready.
bool ProjectileDamageSkill::IsReadyInternal(World& world, Entity unit) { return TargetWithin(world, unit, triggerRadius); }

// No pose is frozen here; the effect reads the caster's transform when it fires.
bool ProjectileDamageSkill::TryCastInternal(World& world, Entity unit) { return TurnToTarget(world, unit); }

float ProjectileDamageSkill::GetCastMaxDistance(Entity unit) {
    const auto* physics = physics_ != nullptr ? physics_->TryGet(unit) : nullptr;
    return range + (physics != nullptr ? physics->radius : 0.0f);
}

void ProjectileDamageSkill::InvokeEffectInternal(World& world, Entity unit) {
    const TransformComponent* transform = world.GetStash<TransformComponent>().TryGet(unit);
    // Without a transform there is no shoot point to build, so the whole volley is dropped.
    if (transform == nullptr || transform->Transform() == nullptr) {
        return;
    }
    const float flightRange = GetCastMaxDistance(unit);
    for (const ProjectileCreationData& projectile : projectiles) {
        // Each projectile gets its own gun entity, because delay, damage and effects are
        // components and one entity could hold only one set of them. Speed, width and range are
        // common to the volley, and an empty list creates nothing.
        const Entity gun = world.CreateEntity();
        world.GetStash<Gun>().Set(gun, {unit,
                                        {projectile.projectileTemplate, speed, width, flightRange, Hit::DefaultHitLayer()},
                                        1,
                                        shootPoint.Build(transform->Transform())});
        world.GetStash<GunClip>().Set(gun, GunClip{});
        world.GetStash<Ecs::Common::EntityRegistry>().Set(gun, Ecs::Common::EntityRegistry::Create());
        // Spreads the volley over time: entries with delays 0 and 0.2 create two guns in this same
        // call, each holding its own delay.
        world.GetStash<DelayedShot>().Set(gun, DelayedShot(projectile.delayOnInvoke));
        world.GetStash<OneHitAmmo>().TryAdd(gun);
        world.GetStash<SingleTargetHit>().TryAdd(gun);
        world.GetStash<StraightShot>().TryAdd(gun);
        world.GetStash<OverrideDamageHit>().Set(gun, {projectile.damage});
        world.GetStash<AmmoDestroyEffect>().Set(gun, AmmoDestroyEffect{false, projectile.destroyVFX});
        Fx::PointedVFX hit;
        hit.id = HitEffectId;
        hit.point = projectile.hitVFXPointType;
        hit.vfx = projectile.hitVFX.get();
        world.GetStash<AmmoOverrideEffects>().Set(gun, AmmoOverrideEffects{{std::move(hit)}});
    }
}

MeleeAttackSkill::MeleeAttackSkill(const MeleeAttackSkillCreationData& data)
    : BaseSkill(data),
      damageRadius(data.damageRadius),
      damageAngle(data.damageAngle),
      damage(data.damage),
      hitVfx(data.hitVfx),
      hitPointType(data.hitPointType) {}

bool MeleeAttackSkill::IsReadyInternal(World& world, Entity unit) { return TargetWithin(world, unit, damageRadius); }

// Turning comes first, so the frozen pose already faces the target. The pose and the cast effects
// are stored only when the cast goes ahead; a false return leaves neither written by this call.
bool MeleeAttackSkill::TryCastInternal(World& world, Entity unit) {
    if (!TurnToTarget(world, unit)) {
        return false;
    }
    const TransformComponent* transform = world.GetStash<TransformComponent>().TryGet(unit);
    if (transform == nullptr || transform->Transform() == nullptr) {
        return false;
    }
    const Kestrel::Engine::Transform& pose = *transform->Transform();
    // InvokeEffectInternal reads this pose through CreateSkillHit, so the struck sector does not
    // follow the caster during the clip.
    world.GetStash<CastSkillData>().Set(unit, OriginOf(pose));
    SkillVfx effects;
    effects.vfxMultiplier = skillClipSpeedMultiplier;
    effects.position = pose.Position();
    effects.rotation = pose.Rotation();
    world.GetStash<SkillVfx>().Set(unit, std::move(effects));
    return true;
}

void MeleeAttackSkill::InvokeEffectInternal(World& world, Entity unit) {
    // The skill's hit effect for this strike; the caster's own comes back in the late phase. A
    // skill without one leaves the caster's effect in place.
    if (hitVfx) {
        if (auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(unit)) {
            Fx::PointedVFX hit;
            hit.id = HitEffectId;
            hit.point = hitPointType;
            hit.vfx = hitVfx.get();
            // The same effect is also recorded for removal, which is what limits the override to
            // this strike. It is moved only at the last use, since its contents cannot be relied
            // on after the move.
            effects->AddOverrideEffect(hit);
            world.GetStash<Ecs::Common::RemoveOverrideEffectFrame>().TryAdd(unit).effectIds.push_back(std::move(hit));
        }
    }
    CreateSkillHit(world, unit,
                   Units::CollisionDetectorSettings(Units::CollisionDetection::RestrictedBox, damageRadius,
                                                    Hit::DefaultHitLayer(), damageAngle),
                   damage);
}

AreaDamageSkill::AreaDamageSkill(const AreaDamageSkillCreationData& data)
    : BaseSkill(data), triggerRadius(data.triggerRadius), damageRadius(data.damageRadius), damage(data.damage) {}

bool AreaDamageSkill::IsReadyInternal(World& world, Entity unit) { return TargetWithin(world, unit, triggerRadius); }

// GetCastOrigin is virtual, and that is the whole difference in aim between the two area kinds:
// the derived class returns the target's transform, and this code stores whichever it gets.
bool AreaDamageSkill::FreezeOrigin(World& world, Entity unit) {
    const TransformComponent* origin = GetCastOrigin(unit);
    if (origin == nullptr || origin->Transform() == nullptr) {
        return false;
    }
    world.GetStash<CastSkillData>().Set(unit, OriginOf(*origin->Transform()));
    return true;
}

// Does not turn the caster, so the cast can succeed on the first try.
bool AreaDamageSkill::TryCastInternal(World& world, Entity unit) { return FreezeOrigin(world, unit); }

void AreaDamageSkill::InvokeEffectInternal(World& world, Entity unit) {
    CreateSkillHit(world, unit,
                   Units::CollisionDetectorSettings(Units::CollisionDetection::DynamicSphere, damageRadius,
                                                    Hit::DefaultHitLayer(), 180),
                   damage);
}

AreaDamageOnTargetSkill::AreaDamageOnTargetSkill(const AreaDamageOnTargetSkillCreationData& data)
    : AreaDamageSkill(data), castVfx(data.castVfx), invokeVfx(data.invokeVfx) {}

void AreaDamageOnTargetSkill::OnAdd(World& world, Entity unit) {
    // The base runs first so that its own setup is done before this class adds the target stash.
    AreaDamageSkill::OnAdd(world, unit);
    targets_ = &world.GetStash<TargetComponent>();
}

// Returns null when there is no target or the target has no transform; FreezeOrigin turns either
// into a refused cast.
const TransformComponent* AreaDamageOnTargetSkill::GetCastOrigin(Entity unit) {
    const TargetComponent* target = targets_ != nullptr ? targets_->TryGet(unit) : nullptr;
    if (target == nullptr || !target->HasCurrentTarget()) {
        return nullptr;
    }
    return transforms->TryGet(target->current);
}

bool AreaDamageOnTargetSkill::TryCastInternal(World& world, Entity unit) {
    // A target gone or dead by now: no cast, and the skill stays ready.
    if (LiveTarget(world, unit).IsNull() || !TurnToTarget(world, unit) || !FreezeOrigin(world, unit)) {
        return false;
    }
    // Get is valid here because FreezeOrigin has just stored the entry. Reading it back puts the
    // effects at exactly the pose the hit will use.
    const CastSkillData& origin = world.GetStash<CastSkillData>().Get(unit);
    SkillVfx effects;
    effects.vfxMultiplier = skillClipSpeedMultiplier;
    effects.castVfx = castVfx;
    effects.invokeVfx = invokeVfx;
    effects.position = origin.position;
    effects.rotation = origin.rotation;
    world.GetStash<SkillVfx>().Set(unit, std::move(effects));
    return true;
}

}  // namespace Cobbleton::Combat
