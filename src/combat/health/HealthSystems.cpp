/*
 * Restores health over time and runs the timed invincibility of the player's units. Regeneration
 * gathers fractions of a point in the unit's own component, moves them into health as whole points
 * and marks the unit with one-frame components when it does. Invincibility is a countdown on one
 * entity that spreads InvincibleFlag over the controlled units and withdraws it at the end. Both
 * systems build their filters in OnAwake, which has to run before the first OnUpdate.
 */
#include "combat/health/HealthSystems.h"

#include <cmath>
#include <limits>

#include "app/interfaces/ILogger.h"
#include "combat/battle/BattleState.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/HealthRegenerationComponent.h"
#include "combat/health/TemporaryInvincibility.h"
#include "units/player/PlayerComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

HealthRegenerationSystem::HealthRegenerationSystem(std::shared_ptr<App::IBattleLogger> logger)
    : logger_(std::move(logger)) {}

void HealthRegenerationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    filter_ = &world.Filter()
                   .With<HealthComponent>()
                   .With<HealthRegenerationComponent>()
                   .Without<HealthRegenerationBlockFlag>()
                   .Build();
    // Registers the mark added in OnUpdate for one-frame cleanup, so nothing in this system has to
    // remove it.
    Ecs::Extensions::RegisterOneFrameFilter<HealthRegeneratedFrame>(world,
                                                                    Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void HealthRegenerationSystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& battle = world.GetStash<InBattleStateFlag>();
    auto& changed = world.GetStash<HealthChangedFrame>();
    auto& regenerated = world.GetStash<HealthRegeneratedFrame>();
    filter_->ForEachHolding(
        world.GetStash<HealthComponent>(), world.GetStash<HealthRegenerationComponent>(),
        [&](Entity unit, HealthComponent& health, HealthRegenerationComponent& regeneration) {
            // At full health the gathered fraction is dropped, so healing after the next wound
            // starts from zero and not with a nearly complete point.
            if (health.IsFull()) {
                regeneration.accumulatedValue = 0;
                return;
            }
            const float rate = battle.Has(unit) ? regeneration.battleRegeneration : regeneration.idleRegeneration;
            // min() is the smallest positive normal float, so zero and negative rates leave here.
            // The negated comparison also turns away NaN, which a plain "rate <= min" would let
            // through. The fraction gathered so far is kept.
            if (!(rate > std::numeric_limits<float>::min())) {
                return;
            }
            // The flag spans the whole run, so the start is logged once and not on every update;
            // it is cleared when the run reaches the maximum.
            if (!regeneration.isRegenInProgress) {
                regeneration.isRegenInProgress = true;
                if (logger_ != nullptr) {
                    logger_->OnPlayerRegenStart(health.currentHealth);
                }
            }
            regeneration.accumulatedValue += rate * deltaTime;
            // Health is an int, so only whole points move. At a rate of 2.5 and a step of 0.5 the
            // sum is 1.25: one point is given and 0.25 stays for the next update.
            const float whole = std::trunc(regeneration.accumulatedValue);
            if (whole < 1) {
                return;
            }
            // Capped: the points beyond the maximum are dropped with the fraction kept.
            const int missing = health.maxHealth - health.currentHealth;
            // Comparing as floats first means the cast to int happens only for values below the
            // missing amount, so a huge sum cannot overflow it. With 98 of 100 health and a sum of
            // 5.5, whole is 5 and points is 2; all 5 are then subtracted, leaving 0.5.
            const int points = whole >= static_cast<float>(missing) ? missing : static_cast<int>(whole);
            health.currentHealth += points;
            regeneration.accumulatedValue -= whole;
            changed.TryAdd(unit);
            regenerated.TryAdd(unit);
            if (health.IsFull()) {
                if (logger_ != nullptr) {
                    logger_->OnPlayerRegenFinish(health.currentHealth);
                }
                regeneration.isRegenInProgress = false;
            }
        });
}

void PlayerTemporaryInvincibilitySystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Has to be set up before a component is removed: the Remove at the end of OnUpdate relies on
    // it to release the reload hold.
    world.GetStash<TemporaryInvincibility>().MakeDisposing();
    owners_ = &world.Filter().With<TemporaryInvincibility>().With<Units::PlayerComponent>().Build();
    uncovered_ = &world.Filter().With<Units::ControlledByPlayer>().Without<InvincibleFlag>().Build();
    controlled_ = &world.Filter().With<Units::ControlledByPlayer>().Build();
}

void PlayerTemporaryInvincibilitySystem::OnUpdate(float deltaTime) {
    if (owners_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& invincible = world.GetStash<InvincibleFlag>();
    // Repeated on every update while the countdown runs, so a unit that comes under the player's
    // control midway is covered too.
    for (const Entity unit : *uncovered_) {
        invincible.TryAdd(unit);
    }
    auto& invincibility = world.GetStash<TemporaryInvincibility>();
    for (const Entity owner : *owners_) {
        TemporaryInvincibility* left = invincibility.TryGet(owner);
        if (left == nullptr) {
            continue;
        }
        // The countdown follows the covering step, and reaching exactly zero counts as expired.
        // With 0.5 seconds left and steps of 0.2, the third update brings it to about -0.1 and
        // lifts the flags in that same update.
        left->time -= deltaTime;
        if (left->time > 0) {
            continue;
        }
        for (const Entity unit : *controlled_) {
            invincible.Remove(unit);
        }
        invincibility.Remove(owner);
    }
}

}  // namespace Cobbleton::Combat
