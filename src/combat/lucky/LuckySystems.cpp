/*
 * Carries a lucky attack from the roll to its damage. Preparation takes units whose attack cycle
 * has just started and, on a win, rewrites the pace and timing key of their AttackProcess and adds
 * LuckyAttackFlag. Cleanup takes that flag away once the cycle strikes or breaks. The damage step
 * does not look at the flag: it works on hit entities marked LuckyHit and makes them lethal, or
 * rescales them for a boss.
 */
#include "combat/lucky/LuckySystems.h"

#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "units/animation/UnitAnimator.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::FilterBuilder;

LuckyAttackPreparationSystem::LuckyAttackPreparationSystem(std::shared_ptr<Ecs::Randomizer::IRandomizer> randomizer)
    : randomizer_(std::move(randomizer)) {}

void LuckyAttackPreparationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Roll reads the last four of these with Get and no check, so a component dropped from this
    // filter needs a check there.
    started_ = &world.Filter()
                    .With<StartAttackFrame>()
                    .With<AttackProcess>()
                    .With<LuckyAttackChanceComponent>()
                    .With<AnimatorClipTimings>()
                    .With<TargetComponent>()
                    .Build();
    missing_.OnAwake(world);
}

void LuckyAttackPreparationSystem::OnUpdate(float) {
    if (started_->IsEmpty()) {
        return;
    }
    for (const Entity unit : *started_) {
        Roll(unit);
    }
}

// Compares squared lengths, which avoids a square root. With body radii of 0.5 each and a lucky
// radius of 4 the reach is 5, so a target 3 away on one axis and 4 on another is just inside (25
// <= 25). A missing body counts as radius 0, but a missing transform means out of reach.
bool LuckyAttackPreparationSystem::IsInLuckyRadius(Kestrel::Ecs::World& world, Entity attacker, Entity target,
                                                   float luckyRadius) {
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    const auto* from = transforms.TryGet(attacker);
    const auto* to = transforms.TryGet(target);
    if (from == nullptr || to == nullptr || from->Transform() == nullptr || to->Transform() == nullptr) {
        return false;
    }
    auto& bodies = world.GetStash<Ecs::Common::PhysicsComponent>();
    const auto* attackerBody = bodies.TryGet(attacker);
    const auto* targetBody = bodies.TryGet(target);
    const float reach = (attackerBody != nullptr ? attackerBody->radius : 0.0f) + luckyRadius +
                        (targetBody != nullptr ? targetBody->radius : 0.0f);
    return (to->Position() - from->Position()).SqrMagnitude() <= reach * reach;
}

// Each early return after the flag is removed leaves an ordinary cycle: AttackProcess is written
// only once target, reach, roll and clip have all passed.
void LuckyAttackPreparationSystem::Roll(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    // A lucky cycle that ended without a hit moment or a break left its mark: this cycle starts clean.
    world.GetStash<LuckyAttackFlag>().Remove(unit);
    const Entity target = world.GetStash<TargetComponent>().Get(unit).current;
    if (target.IsNull() || !target.IsAlive()) {
        return;
    }
    const LuckyAttackChanceComponent& lucky = world.GetStash<LuckyAttackChanceComponent>().Get(unit);
    if (!IsInLuckyRadius(world, unit, target, lucky.radius)) {
        return;
    }
    int chance = lucky.chance;
    // The target's chance replaces the attacker's and is not added to it: 10 on the attacker and
    // an overriding 100 on the target roll as 100. It cannot widen the reach, which was checked
    // above with the attacker's radius.
    if (const auto* own = world.GetStash<ShouldTakeLuckyHitFlag>().TryGet(target); own != nullptr && own->isOverride) {
        chance = own->chance;
    }
    if (!randomizer_->IsRolled(chance)) {
        return;
    }
    bool exists = false;
    const auto* timing =
        world.GetStash<AnimatorClipTimings>().Get(unit).GetTiming(Units::UnitAnimator::LuckyAttackTimingKey, exists);
    // The clip is looked up only after a won roll, so a unit lacking it goes unreported until its
    // first win.
    if (!exists || timing == nullptr) {
        missing_.Report(unit, Units::UnitAnimator::LuckyAttackTimingKey, "Отсутствует тайминг для ключа ");
        return;
    }
    if (timing->duration <= 0) {
        return;  // a clip of no length could not pace a cycle
    }
    AttackProcess& process = world.GetStash<AttackProcess>().Get(unit);
    // Speed is the inverse of the clip's length, so one cycle lasts as long as the clip: a
    // duration of 2 gives 0.5.
    process.speed = 1.0f / timing->duration;
    process.timingKey = std::string(Units::UnitAnimator::LuckyAttackTimingKey);
    world.GetStash<LuckyAttackFlag>().TryAdd(unit);
}

// Limiting the filter to LuckyHit is what lets Modify read that component with Get and no check.
FilterBuilder& LuckyHitDamageSystem::GetFilter(FilterBuilder& builder) { return builder.With<LuckyHit>(); }

void LuckyHitDamageSystem::Modify(Entity entity, Hit&, Damage& damage) {
    Kestrel::Ecs::World& world = *World();
    if (world.GetStash<IsBossFlag>().Has(damage.applier)) {
        // The cast drops the fraction: 50 percent of 25 is 12.5 and becomes 12. A percentage above
        // 100 raises the damage.
        const int percent = world.GetStash<LuckyHit>().Get(entity).bossDamagePercent;
        damage.value = static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(damage.value));
        return;
    }
    // For other units the value stays as it is; lethality travels as a flag on the hit entity, not
    // on the unit.
    world.GetStash<IsLethalDamageFlag>().TryAdd(entity);
}

void LuckyShotCleanupSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    struck_ = &world.Filter().With<LuckyAttackFlag>().With<DoAttackFrame>().Build();
    broken_ = &world.Filter().With<LuckyAttackFlag>().With<BreakAttackFrame>().Build();
}

// Has to run after everything that needs the flag together with DoAttackFrame, such as
// RangeLuckyShotModification::Modify; run earlier, it would leave the lucky shot unfired.
void LuckyShotCleanupSystem::OnUpdate(float) {
    auto& flags = World()->GetStash<LuckyAttackFlag>();
    for (const Entity unit : *struck_) {
        flags.Remove(unit);
    }
    for (const Entity unit : *broken_) {
        flags.Remove(unit);
    }
}

}  // namespace Cobbleton::Combat
