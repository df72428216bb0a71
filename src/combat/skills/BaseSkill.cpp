/*
 * Runs a skill from cooldown to effect. OnAdd must come first, since it fetches the stashes a cast
 * start uses; ticks then fill the timer, UpdateStatus sets readiness from it, and
 * TryStartCastingEffect spends that readiness and records the process that holds the skill.
 */
#include "combat/skills/BaseSkill.h"

#include "combat/telegraphs/TelegraphComponents.h"
#include "units/animation/UnitAnimator.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// The effect moment arrives as a fraction of the clip and is kept in seconds: 0.4 of a 1.5 second
// clip gives 0.6.
BaseSkill::BaseSkill(const SkillCreationData& data)
    : id(data.id),
      priority(data.priority),
      cooldown(data.cooldown),
      skillClipDuration(data.skillClipDuration),
      skillClipSpeedMultiplier(data.skillClipSpeedMultiplier),
      invokeEffectTiming(data.invokeEffectTiming * data.skillClipDuration),
      skillSlot(data.skillSlot),
      drawerTemplate(data.drawerTemplate),
      shouldReadyOnStart(data.ShouldReadyOnStart) {}

void BaseSkill::OnAdd(World& world, Entity) {
    timer = shouldReadyOnStart ? cooldown : 0;
    animators = &world.GetStash<Units::UnitAnimator>();
    transforms = &world.GetStash<Ecs::Common::TransformComponent>();
}

void BaseSkill::OnTimerTick(World&, Entity, float deltaTime) { timer += deltaTime; }

void BaseSkill::UpdateStatus(World& world, Entity unit, float) {
    isReady = timer >= cooldown && IsReadyInternal(world, unit);
}

void BaseSkill::OnRemove(World&, Entity) {}

bool BaseSkill::TryStartCastingEffect(World& world, Entity unit) {
    if (!isReady) {
        return false;
    }
    // A refused cast leaves readiness and timer as they were, so it can be tried again without a
    // new cooldown.
    isCasting = TryCastInternal(world, unit);
    if (!isCasting) {
        return false;
    }
    // shared_from_this needs the skill to be owned by a shared_ptr.
    world.GetStash<SkillProcess>().Set(
        unit, SkillProcess{0, shared_from_this(), skillClipDuration,
                           invokeEffectTiming});
    isReady = false;
    // The cooldown restarts at the cast start, not at the effect.
    timer = 0;
    if (Units::UnitAnimator* animator = animators->TryGet(unit)) {
        animator->AnimateSkill(static_cast<int>(skillSlot), skillClipSpeedMultiplier);
    }
    if (drawerTemplate) {
        if (const Ecs::Common::TransformComponent* origin = GetCastOrigin(unit);
            origin != nullptr && origin->Transform() != nullptr) {
            world.GetStash<AttackFillVisual>().Set(
                unit, AttackFillVisual{drawerTemplate, GetCastMaxDistance(unit), DamageSpreadRadius(),
                                       origin->Transform()->Position(), origin->Transform()->Forward()});
        }
    }
    return true;
}

void BaseSkill::InvokeEffect(World& world, Entity unit) {
    isCasting = false;
    InvokeEffectInternal(world, unit);
}

// Can only take readiness away; the timer is kept, so a later UpdateStatus can grant it again.
bool BaseSkill::RefreshReadiness(World& world, Entity unit) {
    if (isReady && !IsReadyInternal(world, unit)) {
        isReady = false;
    }
    return isReady;
}

const Ecs::Common::TransformComponent* BaseSkill::GetCastOrigin(Entity unit) { return transforms->TryGet(unit); }

}  // namespace Cobbleton::Combat
