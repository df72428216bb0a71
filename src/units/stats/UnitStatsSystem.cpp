/*
 * Serves the requests that change a unit's stats and carries the result into its health, movement
 * and rotation components. OnAwake looks up the filters and stashes; OnUpdate then goes through
 * the requests kind by kind and passes each change to Apply, which updates the stat layers and
 * rescales health. The named modifiers live in the unit's StatModifierStorage, which OnUpdate
 * edits only after Apply has succeeded. Removals of modifiers come last, so adding and removing
 * the same name in one update leaves it removed.
 */
#include "units/stats/UnitStatsSystem.h"

#include <algorithm>
#include <cstdint>

#include "combat/health/HealthComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

// Carries current health over to a new maximum in proportion: 30 of 100 becomes 45 of 150.
// Fractions are cut off, so 50 of 120 becomes 62 of 150, not 62.5. An unchanged maximum returns
// current as it is, without clamping.
int ScaleHealth(int current, int oldMax, int newMax) {
    if (newMax == oldMax) {
        return current;
    }
    // Without a positive old maximum there is no proportion to keep, and dividing by 0 has to be
    // avoided.
    if (oldMax <= 0) {
        return 0;
    }
    // Held in 64 bits because the product can outgrow an int: 100000 times 50000 is 5000000000.
    const std::int64_t clamped = std::clamp(current, 0, oldMax);
    return static_cast<int>(clamped * newMax / oldMax);
}

void UnitStatsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    changeBaseFilter_ = &world.Filter().With<ChangeUnitBaseStats>().Build();
    addBonusFilter_ = &world.Filter().With<AddUnitStatsBonus>().Build();
    removeBonusFilter_ = &world.Filter().With<RemoveUnitStatsBonus>().Build();
    addModifierFilter_ = &world.Filter().With<AddStatModifierRequest>().Build();
    removeModifierFilter_ = &world.Filter().With<RemoveStatModifierRequest>().Build();

    changeBase_ = &world.GetStash<ChangeUnitBaseStats>();
    addBonus_ = &world.GetStash<AddUnitStatsBonus>();
    removeBonus_ = &world.GetStash<RemoveUnitStatsBonus>();
    addModifier_ = &world.GetStash<AddStatModifierRequest>();
    removeModifier_ = &world.GetStash<RemoveStatModifierRequest>();

    storages_ = &world.GetStash<StatModifierStorage>();
    stats_ = &world.GetStash<UnitStatsComponent>();
    health_ = &world.GetStash<Combat::HealthComponent>();
    movement_ = &world.GetStash<MovementComponent>();
    rotation_ = &world.GetStash<RotationComponent>();
    healthChanged_ = &world.GetStash<Combat::HealthChangedFrame>();
    statsUpdated_ = &world.GetStash<UnitStatsUpdatedFrame>();

    // Has the marker cleared by the one-frame cleanup, so it does not linger on the unit.
    Ecs::Extensions::RegisterOneFrameFilter<UnitStatsUpdatedFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void UnitStatsSystem::OnUpdate(float) {
    // Most of the work is skipped when no request of the five kinds is waiting.
    if (changeBaseFilter_->IsEmpty() && addBonusFilter_->IsEmpty() && removeBonusFilter_->IsEmpty() &&
        addModifierFilter_->IsEmpty() && removeModifierFilter_->IsEmpty()) {
        return;
    }
    changeBaseFilter_->ForEach(*changeBase_, [this](Entity request, ChangeUnitBaseStats& change) {
        Apply(change.unit, Step::BaseChange, change.baseStats);
        // The request is removed whether or not Apply succeeded, so it is served at most once.
        Ecs::Extensions::MarkToRemove(request);
    });
    addBonusFilter_->ForEach(*addBonus_, [this](Entity request, AddUnitStatsBonus& add) {
        Apply(add.unit, Step::BonusAdd, add.bonus);
        Ecs::Extensions::MarkToRemove(request);
    });
    removeBonusFilter_->ForEach(*removeBonus_, [this](Entity request, RemoveUnitStatsBonus& remove) {
        Apply(remove.unit, Step::BonusRemove, remove.bonus);
        Ecs::Extensions::MarkToRemove(request);
    });
    addModifierFilter_->ForEach(*addModifier_, [this](Entity request, AddStatModifierRequest& add) {
        StatModifierStorage* storage = storages_->TryGet(add.unit);
        if (storage != nullptr &&
            Apply(add.unit, Step::ModifierAdd, add.modifier, storage->Find(add.modifierId.View()))) {
            // Must follow Apply: Set overwrites the stored entry in place, and the pointer given
            // to Apply would then show the new value instead of the old.
            storage->Set(add.modifierId, add.modifier);
        }
        Ecs::Extensions::MarkToRemove(request);
    });
    removeModifierFilter_->ForEach(
        *removeModifier_, [this](Entity request, RemoveStatModifierRequest& remove) {
            StatModifierStorage* storage = storages_->TryGet(remove.unit);
            const Stats* stored = storage != nullptr ? storage->Find(remove.modifierId.View()) : nullptr;
            // Removing a name that is not stored changes nothing, and the unit is not marked as
            // updated.
            if (stored != nullptr) {
                // A copy, so the value does not depend on the storage slot that Erase overwrites
                // or drops.
                const Stats value = *stored;
                if (Apply(remove.unit, Step::ModifierRemove, value)) {
                    storage->Erase(remove.modifierId.View());
                }
            }
            Ecs::Extensions::MarkToRemove(request);
        });
}

// Applies one change to the stat layers and pushes the result to the other components. Returns
// false with nothing changed when the unit lacks one of the five components. The storage is only
// read here; updating it is left to the caller.
bool UnitStatsSystem::Apply(Entity unit, Step step, const Stats& value, const Stats* replaced) {
    StatModifierStorage* storagePtr = storages_->TryGet(unit);
    UnitStatsComponent* statsPtr = stats_->TryGet(unit);
    Combat::HealthComponent* healthPtr = health_->TryGet(unit);
    MovementComponent* movementPtr = movement_->TryGet(unit);
    RotationComponent* rotationPtr = rotation_->TryGet(unit);
    // A unit gone (or never whole) before its request was served: the request is dropped, so it
    // neither throws every frame nor holds up the requests after it.
    if (storagePtr == nullptr || statsPtr == nullptr || healthPtr == nullptr || movementPtr == nullptr ||
        rotationPtr == nullptr) {
        return false;
    }
    StatModifierStorage& storage = *storagePtr;
    UnitStatsComponent& stats = *statsPtr;
    Combat::HealthComponent& health = *healthPtr;
    MovementComponent& movement = *movementPtr;
    RotationComponent& rotation = *rotationPtr;

    if (replaced != nullptr) {
        stats.modifiedStats.Subtract(*replaced);
    }
    const int oldCurrent = health.currentHealth;
    const int oldMax = stats.modifiedStats.health;

    switch (step) {
        case Step::BaseChange: {
            // The lasting bonus is not stored by itself, so it is recovered as stats minus
            // baseStats before either is overwritten. With base 10 and stats 15, a new base of 20
            // keeps the bonus of 5 and gives 25; a stored modifier of +3 makes modifiedStats 28.
            Stats bonus = stats.stats;
            bonus.Subtract(stats.baseStats);
            stats.baseStats = value;
            stats.stats = value;
            stats.stats.Add(bonus);
            stats.modifiedStats = stats.stats;
            stats.modifiedStats.Add(storage.Sum());
            break;
        }
        case Step::BonusAdd:
            stats.stats.Add(value);
            // A bonus changes the middle layer, so the top layer is rebuilt from it and the stored
            // modifiers.
            stats.modifiedStats = stats.stats;
            stats.modifiedStats.Add(storage.Sum());
            break;
        case Step::BonusRemove:
            stats.stats.Subtract(value);
            stats.modifiedStats = stats.stats;
            stats.modifiedStats.Add(storage.Sum());
            break;
        case Step::ModifierAdd:
            // Added directly instead of through Sum, because the storage does not hold the new
            // value yet.
            stats.modifiedStats.Add(value);
            break;
        case Step::ModifierRemove:
            // Likewise, the storage still holds this modifier here, so a rebuild from Sum would
            // count it again.
            stats.modifiedStats.Subtract(value);
            break;
    }

    const int newMax = stats.modifiedStats.health;
    health.maxHealth = newMax;
    health.currentHealth = ScaleHealth(oldCurrent, oldMax, newMax);

    // The components receive the modified values, so bonuses and modifiers take effect without
    // their readers knowing the layers.
    movement.speed = stats.modifiedStats.movementSpeed;
    rotation.speed = stats.modifiedStats.rotationSpeed;

    // Set for each served request, even one that leaves the numbers equal. Several requests may
    // hit one unit in the same update, hence TryAdd.
    healthChanged_->TryAdd(unit);
    statsUpdated_->TryAdd(unit);
    return true;
}

}  // namespace Cobbleton::Units
