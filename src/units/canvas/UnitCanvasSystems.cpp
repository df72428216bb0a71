/*
 * Turns unit events into changes on the units' canvases, in two late-update systems that work
 * through one-frame components and entity filters. The first applies show and hide requests to
 * health bars, then copies health into the bar of each unit touched by damage, regeneration or a
 * stats change. The second compares enemy levels with the player's weapon level and switches the
 * lethal mark on each enemy's view. Filters are built in OnAwake, which has to run before the
 * first OnUpdate because the filter pointers are null until then.
 */
#include "units/canvas/UnitCanvasSystems.h"

#include <algorithm>

#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/equipment/EquipmentComponent.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/PlayerPreview.h"
#include "units/stats/StatsComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

namespace {

// The old state is read before the setter overwrites it, so a repeated request raises no event.
// The event comes last, so listeners already see the new state on the view.
void SetBarActive(UnitCanvasView& view, bool active) {
    const bool changed = view.IsHealthBarActive() != active;
    view.SetActiveHealthBar(active);
    if (changed) {
        UnitCanvasSystem::OnHealthBarToggled().Raise(view, active);
    }
}

}  // namespace

Kestrel::Event<const UnitCanvasView&, bool>& UnitCanvasSystem::OnHealthBarToggled() {
    // A function-local static gives all callers the same event, created on first use, so a
    // listener can subscribe before any system exists.
    static Kestrel::Event<const UnitCanvasView&, bool> toggled;
    return toggled;
}

void UnitCanvasSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ShowHealthBarFrame>(world,
                                                                Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<HideHealthBarFrame>(world,
                                                                Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    shown_ = &world.Filter().With<ShowHealthBarFrame>().With<UnitCanvasComponent>().Build();
    hidden_ = &world.Filter().With<HideHealthBarFrame>().With<UnitCanvasComponent>().Build();
    // These entities are damage records, not units, so this filter asks for no canvas; UpdateBar
    // checks for one on the applier.
    damages_ = &world.Filter().With<Combat::Damage>().With<Combat::InflictedDamage>().Build();
    regenerated_ = &world.Filter().With<Combat::HealthRegeneratedFrame>().With<UnitCanvasComponent>().Build();
    statsUpdated_ = &world.Filter().With<UnitStatsUpdatedFrame>().With<UnitCanvasComponent>().Build();
}

void UnitCanvasSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& canvases = world.GetStash<UnitCanvasComponent>();
    auto& players = world.GetStash<ControlledByPlayer>();
    // Shows run before hides, so a unit carrying both requests in one update ends up hidden. The
    // colour is set again on each show, which picks up a unit's current side.
    for (const Entity unit : *shown_) {
        if (UnitCanvasView* view = canvases.Get(unit).view.Get()) {
            view->SetColor(!players.Has(unit));
            SetBarActive(*view, true);
        }
    }
    for (const Entity unit : *hidden_) {
        if (UnitCanvasView* view = canvases.Get(unit).view.Get()) {
            SetBarActive(*view, false);
        }
    }
    auto& damage = world.GetStash<Combat::Damage>();
    for (const Entity entity : *damages_) {
        UpdateBar(damage.Get(entity).applier);
    }
    for (const Entity unit : *regenerated_) {
        UpdateBar(unit);
    }
    for (const Entity unit : *statsUpdated_) {
        UpdateBar(unit);
    }
}

// The alive check comes before the lookups because a damage record may name a unit that has since
// been removed. Units without a canvas or without health are skipped.
void UnitCanvasSystem::UpdateBar(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    if (!world.IsAlive(unit)) {
        return;
    }
    const UnitCanvasComponent* canvas = world.GetStash<UnitCanvasComponent>().TryGet(unit);
    const Combat::HealthComponent* health = world.GetStash<Combat::HealthComponent>().TryGet(unit);
    if (canvas == nullptr || health == nullptr) {
        return;
    }
    if (UnitCanvasView* view = canvas->view.Get()) {
        // Each call updates the bar by itself, so going from 100/100 to 200/200 passes through
        // 100/200. The first call starts a slide towards 0.5, and the second ends it by jumping
        // back to 1.0.
        view->UpdateMaxHealth(health->maxHealth);
        view->UpdateCurrentHealth(health->currentHealth);
    }
}

// Without settings the default threshold from the header stays in force.
UnitLevelStateSystem::UnitLevelStateSystem(std::shared_ptr<UnitSettings> settings) {
    if (settings) {
        lethalLevelDiff_ = settings->lethalLevelDiff;
    }
}

void UnitLevelStateSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    enemies_ = &world.Filter().With<Combat::EnemyUnitComponent>().Build();
    players_ = &world.Filter()
                    .With<ControlledByPlayer>()
                    .With<UnitEquipmentComponent>()
                    .Without<PlayerPreview>()
                    .Build();
    createdPlayers_ = &world.Filter()
                           .With<UnitCreatedFrame>()
                           .With<ControlledByPlayer>()
                           .With<UnitEquipmentComponent>()
                           .Without<PlayerPreview>()
                           .Build();
    // This takes in any created unit the player does not control, enemy or not; Mark drops those
    // without an EnemyUnitComponent.
    createdOthers_ = &world.Filter().With<UnitCreatedFrame>().Without<ControlledByPlayer>().Build();
    equipped_ = &world.Filter().With<EquipIsOnFrame>().Without<PlayerPreview>().Build();
    removed_ = &world.Filter().With<EquipRemovedFrame>().Without<PlayerPreview>().Build();
    upgraded_ = &world.Filter().With<Items::EquipmentUpgradeFrame>().Without<PlayerPreview>().Build();
}

// Reads the weapon slot as it is now. A unit without equipment, or with no valid item in the slot,
// counts as level 0, the same as a weapon of level index 0.
int UnitLevelStateSystem::WeaponLevel(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    const UnitEquipmentComponent* equipment = world.GetStash<UnitEquipmentComponent>().TryGet(unit);
    if (equipment == nullptr) {
        return 0;
    }
    const Items::EquipmentAspect weapon(world, equipment->GetEquipInSlot(WearableSlot::Weapon));
    return weapon.IsValid() ? weapon.LevelIndex() : 0;
}

void UnitLevelStateSystem::Mark(Entity enemy, int weaponLevel) {
    Kestrel::Ecs::World& world = *World();
    const Combat::EnemyUnitComponent* unit = world.GetStash<Combat::EnemyUnitComponent>().TryGet(enemy);
    const UnitCanvasComponent* canvas = world.GetStash<UnitCanvasComponent>().TryGet(enemy);
    if (unit == nullptr || canvas == nullptr) {
        return;
    }
    if (UnitCanvasView* view = canvas->view.Get()) {
        // With a threshold of 3 and weapon level 2, an enemy of level 5 is marked (3 >= 3) and one
        // of level 4 is not. The call is made either way, so an outdated mark is also cleared.
        view->ShowLethalLevelDiff(std::max(unit->level - weaponLevel, 0) >= lethalLevelDiff_);
    }
}

void UnitLevelStateSystem::MarkAll(int weaponLevel) {
    for (const Entity enemy : *enemies_) {
        Mark(enemy, weaponLevel);
    }
}

void UnitLevelStateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& equipments = world.GetStash<UnitEquipmentComponent>();

    // In each pass -1 means that nothing relevant happened, since 0 is a real level that must
    // still trigger MarkAll. With several units in a pass the highest level wins, and a later pass
    // overwrites the marks of an earlier one.
    int level = -1;
    for (const Entity player : *createdPlayers_) {
        level = std::max(level, WeaponLevel(player));
    }
    if (level >= 0) {
        MarkAll(level);
    }

    // New enemies are marked alone, as the weapon has not changed for the others. With no player
    // present they are left as they are, and the pass above marks them once a player unit is
    // created.
    if (!createdOthers_->IsEmpty() && !players_->IsEmpty()) {
        level = -1;
        for (const Entity player : *players_) {
            level = std::max(level, WeaponLevel(player));
        }
        for (const Entity created : *createdOthers_) {
            Mark(created, level);
        }
    }

    // Here the level comes from the equipped item itself, not from the unit's slot; items for
    // other slots leave the level at -1 and the marks untouched.
    level = -1;
    auto& equippedFrames = world.GetStash<EquipIsOnFrame>();
    for (const Entity unit : *equipped_) {
        const Items::EquipmentAspect item(world, equippedFrames.Get(unit).equipment);
        if (item.IsValid() && item.Wearable() != nullptr && item.Wearable()->slot == WearableSlot::Weapon) {
            level = std::max(level, item.LevelIndex());
        }
    }
    if (level >= 0) {
        MarkAll(level);
    }

    // The removed item only tells whether the weapon slot was affected. The level is read from
    // what the unit wears now, so it is 0 for an emptied slot, or the new weapon's level if a swap
    // has already filled it.
    level = -1;
    auto& removedFrames = world.GetStash<EquipRemovedFrame>();
    for (const Entity unit : *removed_) {
        const Items::EquipmentAspect item(world, removedFrames.Get(unit).equipment);
        if (item.Wearable() != nullptr && item.Wearable()->slot == WearableSlot::Weapon) {
            level = std::max(level, WeaponLevel(unit));
        }
    }
    if (level >= 0) {
        MarkAll(level);
    }

    level = -1;
    auto& upgradeFrames = world.GetStash<Items::EquipmentUpgradeFrame>();
    for (const Entity unit : *upgraded_) {
        const Entity upgradedItem = upgradeFrames.Get(unit).equipmentEntity;
        const UnitEquipmentComponent* equipment = equipments.TryGet(unit);
        const Items::EquipmentAspect item(world, upgradedItem);
        // Upgrading a weapon that is not in the unit's weapon slot must not change the marks,
        // hence the comparison with the worn item.
        if (equipment != nullptr && item.IsValid() && item.Wearable() != nullptr &&
            item.Wearable()->slot == WearableSlot::Weapon &&
            equipment->GetEquipInSlot(WearableSlot::Weapon) == upgradedItem) {
            level = std::max(level, item.LevelIndex());
        }
    }
    if (level >= 0) {
        MarkAll(level);
    }
}

}  // namespace Cobbleton::Units
