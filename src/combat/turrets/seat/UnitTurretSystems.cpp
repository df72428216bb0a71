/*
 * Carries a unit's state over to the turret it jumps into and back when it jumps out. The first
 * system switches agent, animation, targeting and invincibility at the start and end of both
 * jumps. The second lends the turret the unit's health for the stay and passes changes between the
 * two copies, and the third hands the turret's battle requests to its operator. Marker components
 * set elsewhere drive them; a unit finds its turret through TurretOperator, a turret its unit
 * through TurretHasOperator.
 */
#include "combat/turrets/seat/UnitTurretSystems.h"

#include "combat/battle/BattleState.h"
#include "combat/battle/HitComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/HealthRegenerationComponent.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "units/animation/UnitAnimator.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/UnitAgent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

namespace {

// Gives an empty entity both when the unit has no operator component and when its seat has died,
// so callers need a single IsAlive test.
Entity SeatOf(Kestrel::Ecs::World& world, Entity unit) {
    const auto* unitOperator = world.GetStash<TurretOperator>().TryGet(unit);
    return unitOperator != nullptr && unitOperator->seat.IsAlive() ? unitOperator->seat : Entity{};
}

// Leaving the battle state on a jump. No exit request is left behind: with the flag gone the battle
// state system would never take it, and it would undo the unit's next entry in the same frame.
void LeaveBattle(Kestrel::Ecs::World& world, Entity unit) {
    world.GetStash<InBattleStateFlag>().Remove(unit);
}

// When the source lacks the component nothing is written, and whatever the target holds stays.
template <class T>
void CopyTo(Kestrel::Ecs::World& world, Entity from, Entity to) {
    if (const T* value = world.GetStash<T>().TryGet(from)) {
        world.GetStash<T>().Set(to, *value);
    }
}

}  // namespace

void UnitTurretOperatorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    jumpingIn = &world.Filter()
                     .With<StartGetIntoTurretFrame>()
                     .With<Ecs::Common::UnitAgent>()
                     .With<Units::UnitAnimator>()
                     .Build();
    seated = &world.Filter()
                  .With<TurretOperator>()
                  .With<PlayerTurretUsageFinishedFrame>()
                  .With<OperatorInTurretFlag>()
                  .Build();
    jumpingOut = &world.Filter()
                      .With<StartGetOutFromTurretFrame>()
                      .With<Ecs::Common::UnitAgent>()
                      .With<Units::UnitAnimator>()
                      .Build();
    // The same finished marker ends both jumps. The in-turret flag tells them apart: present after
    // the jump in, absent after the jump out.
    jumpedOut = &world.Filter()
                     .With<TurretOperator>()
                     .With<PlayerTurretUsageFinishedFrame>()
                     .Without<OperatorInTurretFlag>()
                     .Build();
}

// What the start of the jump in sets is undone in stages. Invincibility covers each jump but not
// the stay between them. The ignorable-target flag goes when the jump out starts, while the agent,
// collision detection and battle tracking come back when that jump has ended.
void UnitTurretOperatorSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& agents = world.GetStash<Ecs::Common::UnitAgent>();
    auto& animators = world.GetStash<Units::UnitAnimator>();
    auto& invincible = world.GetStash<InvincibleFlag>();
    for (const Entity unit : *jumpingIn) {
        agents.Get(unit).Disable();
        animators.Get(unit).JumpIntoTurret();
        world.GetStash<IgnorableTargetFlag>().TryAdd(unit);
        invincible.TryAdd(unit);
        world.GetStash<Units::CollisionDetectionBlockFlag>().TryAdd(unit);
        world.GetStash<BattleStateTrackBlockFlag>().TryAdd(unit);
        LeaveBattle(world, unit);
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            // The turret counts as the player's from the start of the jump in, before the unit is
            // seated, until the start of the jump out.
            world.GetStash<Units::ControlledByPlayer>().TryAdd(turret);
            invincible.TryAdd(turret);
        }
    }
    for (const Entity unit : *seated) {
        invincible.Remove(unit);
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            invincible.Remove(turret);
        }
    }
    for (const Entity unit : *jumpingOut) {
        animators.Get(unit).JumpOutTurret();
        invincible.TryAdd(unit);
        world.GetStash<IgnorableTargetFlag>().Remove(unit);
        LeaveBattle(world, unit);
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            world.GetStash<Units::ControlledByPlayer>().Remove(turret);
            invincible.TryAdd(turret);
        }
    }
    for (const Entity unit : *jumpedOut) {
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            invincible.Remove(turret);
        }
        invincible.Remove(unit);
        world.GetStash<Units::CollisionDetectionBlockFlag>().Remove(unit);
        world.GetStash<BattleStateTrackBlockFlag>().Remove(unit);
        // Unlike the filters for the jump starts, this one does not require an agent, so a unit
        // without one can get here.
        if (auto* agent = agents.TryGet(unit)) {
            agent->Enable();
        }
    }
}

void UnitTurretHealthSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    jumpingIn = &world.Filter().With<TurretOperator>().With<StartGetIntoTurretFrame>().Build();
    jumpingOut = &world.Filter().With<TurretOperator>().With<StartGetOutFromTurretFrame>().Build();
    levelled = &world.Filter()
                    .With<TurretOperator>()
                    .With<OperatorInTurretFlag>()
                    .With<Units::UnitStatsUpdatedFrame>()
                    .Build();
    // Matches turrets, while the other filters here match units. Because HealthComponent is
    // required, a turret whose borrowed health has been removed no longer writes to its operator.
    hurt = &world.Filter().With<TurretHasOperator>().With<HealthChangedFrame>().With<HealthComponent>().Build();
    jumpedOut = &world.Filter()
                     .With<TurretOperator>()
                     .With<PlayerTurretUsageFinishedFrame>()
                     .Without<OperatorInTurretFlag>()
                     .Build();
}

// During the stay unit and turret each hold a health component. Stat updates flow from unit to
// turret, health changes from turret to unit. A unit with 80 of 100 jumps in and the turret gets
// 80 of 100; the turret drops to 50 and the unit is set to 50; at the jump out the turret's copy
// is removed and the unit keeps its 50.
void UnitTurretHealthSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& health = world.GetStash<HealthComponent>();
    for (const Entity unit : *jumpingIn) {
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            CopyTo<HealthComponent>(world, unit, turret);
            CopyTo<Units::UnitCanvasComponent>(world, unit, turret);
            CopyTo<HealthRegenerationComponent>(world, unit, turret);
        }
    }
    for (const Entity unit : *jumpingOut) {
        // Only what the turret holds for the stay: the canvas view itself stays the operator's.
        if (const Entity turret = SeatOf(world, unit); turret.IsAlive()) {
            health.Remove(turret);
            world.GetStash<Units::UnitCanvasComponent>().Remove(turret);
            world.GetStash<HealthRegenerationComponent>().Remove(turret);
        }
    }
    for (const Entity unit : *levelled) {
        const Entity turret = SeatOf(world, unit);
        const HealthComponent* own = health.TryGet(unit);
        HealthComponent* shared = turret.IsAlive() ? health.TryGet(turret) : nullptr;
        if (own == nullptr || shared == nullptr) {
            continue;
        }
        shared->maxHealth = own->maxHealth;
        shared->currentHealth = own->currentHealth;
        // The turret's values were written directly, so the change marker has to be added by hand.
        // If the next loop picks the turret up, it copies the same values back, which changes
        // nothing.
        world.GetStash<HealthChangedFrame>().TryAdd(turret);
    }
    for (const Entity turret : *hurt) {
        const Entity unit = world.GetStash<TurretHasOperator>().Get(turret).entity;
        HealthComponent* own = unit.IsAlive() ? health.TryGet(unit) : nullptr;
        if (own == nullptr) {
            continue;
        }
        const HealthComponent& shared = health.Get(turret);
        own->maxHealth = shared.maxHealth;
        own->currentHealth = shared.currentHealth;
    }
    auto& deaths = world.GetStash<ShouldDieFlag>();
    auto& hits = world.GetStash<EnemyHit>();
    // A death pending on the turret is handed to the operator once the jump out has ended,
    // together with the hit on the turret if there is one.
    for (const Entity unit : *jumpedOut) {
        const Entity turret = SeatOf(world, unit);
        const ShouldDieFlag* death = turret.IsAlive() ? deaths.TryGet(turret) : nullptr;
        if (death == nullptr) {
            continue;
        }
        deaths.Set(unit, *death);
        if (const EnemyHit* killer = hits.TryGet(turret)) {
            hits.Set(unit, *killer);
        }
        // Removed after the copies, because the pointers above refer to the turret's own
        // components. Left in place, the flag would go on marking the turret for death.
        deaths.Remove(turret);
        hits.Remove(turret);
    }
}

void TurretOperatorBattleStateSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    entering = &world.Filter().With<TurretHasOperator>().With<ShouldEnterBattleState>().Build();
    // Turrets with an exit request are left out, so this loop does not ask an operator to enter a
    // battle its turret is leaving.
    fighting = &world.Filter()
                    .With<TurretHasOperator>()
                    .With<InBattleStateFlag>()
                    .Without<ShouldExitBattleState>()
                    .Build();
    exiting = &world.Filter().With<TurretHasOperator>().With<ShouldExitBattleState>().Build();
}

void TurretOperatorBattleStateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& operators = world.GetStash<TurretHasOperator>();
    auto& inBattle = world.GetStash<InBattleStateFlag>();
    for (const Entity turret : *entering) {
        if (const Entity unit = operators.Get(turret).entity; unit.IsAlive()) {
            world.GetStash<ShouldEnterBattleState>().TryAdd(unit);
        }
    }
    // A turret that took its target during the jump in (it is the player's from the jump's start), or
    // kept it from an earlier stay, raises no request once manned: its operator joins its battle.
    for (const Entity turret : *fighting) {
        // A fighting turret matches on every update, so the check on the operator stops new
        // requests once it is in battle itself.
        if (const Entity unit = operators.Get(turret).entity; unit.IsAlive() && !inBattle.Has(unit)) {
            world.GetStash<ShouldEnterBattleState>().TryAdd(unit);
        }
    }
    // The exit request is copied, not moved: the turret keeps its own, and an operator that has
    // died is skipped.
    for (const Entity turret : *exiting) {
        if (const Entity unit = operators.Get(turret).entity; unit.IsAlive()) {
            world.GetStash<ShouldExitBattleState>().TryAdd(unit);
        }
    }
}

}  // namespace Cobbleton::Combat
