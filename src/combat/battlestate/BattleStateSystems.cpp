/*
 * Moves units in and out of battle in two stages, joined by components on the unit. The trackers
 * only raise requests, ShouldEnterBattleState or ShouldExitBattleState; BattleStateSystem then
 * changes InBattleStateFlag, adds the matching one-frame event and takes the request off. Targets
 * drive both directions, while damage taken can only bring a player's unit in. The trackers'
 * filters read the flag, so a unit already in battle is not asked to enter again.
 */
#include "combat/battlestate/BattleStateSystems.h"

#include "combat/battle/BattleState.h"
#include "combat/components/DamageComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

void BattleStateTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // BattleStateTrackBlockFlag keeps a unit out of both filters, so its target neither brings it
    // in nor lets it out. BattleStateSystem does not look at that flag and still serves requests
    // raised elsewhere.
    idle_ = &world.Filter().With<TargetComponent>().Without<InBattleStateFlag>().Without<BattleStateTrackBlockFlag>().Build();
    inBattle_ = &world.Filter().With<TargetComponent>().With<InBattleStateFlag>().Without<BattleStateTrackBlockFlag>().Build();
}

void BattleStateTrackSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& targets = world.GetStash<TargetComponent>();
    if (!idle_->IsEmpty()) {
        auto& enter = world.GetStash<ShouldEnterBattleState>();
        idle_->ForEachHolding(targets, [&](Entity unit, TargetComponent& target) {
            if (target.HasCurrentTarget()) {
                enter.TryAdd(unit);
            }
        });
    }
    if (!inBattle_->IsEmpty()) {
        auto& exit = world.GetStash<ShouldExitBattleState>();
        inBattle_->ForEachHolding(targets, [&](Entity unit, TargetComponent& target) {
            // Leaving needs both conditions: a unit with no target but one chaser stays in battle.
            // Entering looks at the target alone, so being chased does not start a battle here.
            if (target.HasCurrentTarget() || !target.chasers.empty()) {
                return;
            }
            target.current = {};
            exit.TryAdd(unit);
        });
    }
}

void BattleStateSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    enter_ = &world.Filter().With<ShouldEnterBattleState>().Without<InBattleStateFlag>().Build();
    exit_ = &world.Filter().With<ShouldExitBattleState>().With<InBattleStateFlag>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<EnterBattleStateFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<ExitBattleStateFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void BattleStateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& state = world.GetStash<InBattleStateFlag>();
    if (!enter_->IsEmpty()) {
        auto& requests = world.GetStash<ShouldEnterBattleState>();
        auto& entered = world.GetStash<EnterBattleStateFrame>();
        for (const Entity unit : *enter_) {
            state.TryAdd(unit);
            entered.TryAdd(unit);
            // The request must go with the state change: left behind, it would match enter_ again
            // once the unit leaves battle and send it straight back.
            requests.Remove(unit);
        }
    }
    if (!exit_->IsEmpty()) {
        auto& requests = world.GetStash<ShouldExitBattleState>();
        auto& exited = world.GetStash<ExitBattleStateFrame>();
        for (const Entity unit : *exit_) {
            state.Remove(unit);
            exited.TryAdd(unit);
            requests.Remove(unit);
        }
    }
}

void PlayerBattleStateTrackSystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<Units::ControlledByPlayer>()
                   .With<DamageTakenFrame>()
                   .Without<InBattleStateFlag>()
                   .Build();
}

void PlayerBattleStateTrackSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    auto& enter = World()->GetStash<ShouldEnterBattleState>();
    // No target is needed here, so a unit struck by something it does not target enters too.
    for (const Entity unit : *filter_) {
        enter.TryAdd(unit);
    }
}

}  // namespace Cobbleton::Combat
