/*
 * Turns items in the player's backpack into levels and shows the result. A storage change that
 * covers the next price sets a PlayerLevelUpRequest; CheckLevel serves it, takes the prices,
 * raises the level in PlayerUnitStateComponent and leaves one PlayerLevelUpFrame. That frame
 * drives both the change of stats, modifications and regeneration and a refresh of the views.
 * Levels are stored from 0, and the price of an entry in the template is what it costs to reach
 * that entry.
 */
#include "units/leveling/PlayerLeveling.h"

#include <string>

#include "combat/modifications/AddModifications.h"
#include "items/records/SpendResourceType.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "units/Unit.h"
#include "units/stats/StatsComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/oneframe/CleanupOrder.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

void PlayerLevelingView::SetMaxLevel(bool isMaxLevel) const {
    if (auto* slider = expSlider.Get()) {
        slider->GetGameObject().SetActive(!isMaxLevel);
    }
}

void PlayerLevelingView::DeclareFields(Kestrel::Engine::FieldList<PlayerLevelingView>& fields) {
    fields.Add("levelText", &PlayerLevelingView::levelText).Add("expSlider", &PlayerLevelingView::expSlider);
}

void PlayerLevelingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requested_ = &world.Filter().With<PlayerUnitStateComponent>().With<PlayerLevelUpRequest>().Build();
    created_ = &world.Filter().With<UnitCreatedFrame>().With<PlayerUnitStateComponent>().Build();
    Ecs::Extensions::RegisterOneFrameFilter<PlayerLevelUpFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// Climbs one level per pass and pays each price before the next is tested, so the backpack must
// cover them one after another. With prices 0, 10 and 20 in one item, level 0 and 35 of that item,
// it pays 10 and 20, stops at cap 2 and leaves 5. A player whose template has no level data gains
// nothing.
bool PlayerLevelingSystem::CheckLevel(Kestrel::Ecs::World& world, Entity player) {
    PlayerUnitStateComponent& state = world.GetStash<PlayerUnitStateComponent>().Get(player);
    const PlayerUnitTemplate* levels = world.GetStash<PlayerUnitTemplate>().TryGet(state.template_);
    if (levels == nullptr) {
        return false;
    }
    const Items::ItemStorageAspect storage = world.GetAspectFactory<Items::ItemStorageAspect>().Get(player);
    const bool hasStorage = world.GetStash<Items::ItemStorage>().Has(player);
    // The size is cast before the subtraction, so an empty list gives a cap of -1 instead of
    // wrapping around.
    const int cap = static_cast<int>(levels->levels.size()) - 1;
    const int start = state.level;
    while (state.level < cap) {
        const Items::CountedEntityItem& price = levels->levels[static_cast<std::size_t>(state.level + 1)].price;
        // A free level needs no storage at all; a priced one ends the climb when the storage is
        // missing or holds too little.
        if (price.count != 0) {
            if (!hasStorage || !storage.HasItem(price)) {
                break;
            }
            if (price.count >= 1) {
                storage.RemoveItem(price, Items::SpendResourceType::PlayerLevelUp, std::string());
            }
        }
        ++state.level;
    }
    // No gain leaves an already set frame untouched, so a player served by both passes of OnUpdate
    // keeps the result of the first.
    if (state.level == start) {
        return false;
    }
    world.GetStash<PlayerLevelUpFrame>().Set(player,
                                             PlayerLevelUpFrame{levels->levels[static_cast<std::size_t>(state.level)]});
    Ecs::Extensions::SetDirty(player);
    return true;
}

void PlayerLevelingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& requests = world.GetStash<PlayerLevelUpRequest>();
    requested_->ForEach(requests, [&](Entity player, PlayerLevelUpRequest&) {
        CheckLevel(world, player);
        // The request goes whether or not a level was gained; the next storage change that covers
        // the price sets a new one.
        requests.Remove(player);
    });
    for (const Entity player : *created_) {
        CheckLevel(world, player);
    }
}

// The frame carries only the level reached, so a climb from 0 to 2 applies entry 2 alone and entry
// 1 leaves no trace. An entry must therefore hold its full modifications and stats, not the
// difference from the one before.
void PlayerChangeLevelSystem::Process(Entity entity, PlayerLevelUpFrame& frame, float) {
    Kestrel::Ecs::World& world = *World();
    const Entity changes = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<Combat::RemoveModifications>().Set(changes, Combat::RemoveModifications{entity, entity});
    world.GetStash<Combat::AddModifications>().Set(
        changes, Combat::AddModifications{entity, entity, frame.newLevel.modifications});
    world.GetStash<ChangeUnitBaseStats>().Set(changes, ChangeUnitBaseStats{entity, frame.newLevel.stats});
    if (auto* regen = world.GetStash<Combat::HealthRegenerationComponent>().TryGet(entity)) {
        regen->idleRegeneration = frame.newLevel.idleHealthRegen;
        regen->battleRegeneration = frame.newLevel.battleHealthRegen;
    }
}

// Tests only the next price and takes nothing: CheckLevel tests again when it runs and does the
// paying, so a request is no promise of a level.
void PlayerLevelingTrackSystem::Process(Entity entity, PlayerUnitStateComponent& state,
                                        Items::ItemStorageChangedFrame&, float) {
    Kestrel::Ecs::World& world = *World();
    const PlayerUnitTemplate* levels = world.GetStash<PlayerUnitTemplate>().TryGet(state.template_);
    const Items::ItemStorage* storage = world.GetStash<Items::ItemStorage>().TryGet(entity);
    if (levels == nullptr || storage == nullptr || state.level >= static_cast<int>(levels->levels.size()) - 1) {
        return;
    }
    if (storage->HasItem(levels->levels[static_cast<std::size_t>(state.level + 1)].price)) {
        world.GetStash<PlayerLevelUpRequest>().Set(entity, {});
    }
}

void PlayerLevelingViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    created_ = &world.Filter().With<PlayerUnitStateComponent>().With<UnitCreatedFrame>().Build();
    leveled_ = &world.Filter().With<PlayerUnitStateComponent>().With<PlayerLevelUpFrame>().Build();
    changed_ = &world.Filter().With<PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
    players_ = &world.Filter().With<PlayerUnitStateComponent>().Build();
    views_ = &world.Filter().With<PlayerLevelingView>().Without<Ecs::Common::ShouldUpdateFlag>().Build();
    newViews_ = &world.Filter().With<PlayerLevelingView>().With<Ecs::Common::ShouldUpdateFlag>().Build();
}

// The shown level counts from 1: state level 0 with 3 entries reads 1, and level 2 reads 3 and is
// the maximum. Missing level data also counts as the maximum, which hides the bar.
PlayerLevelingViewSystem::LevelData PlayerLevelingViewSystem::GetLevelData(Kestrel::Ecs::World& world, Entity player) {
    const PlayerUnitStateComponent& state = world.GetStash<PlayerUnitStateComponent>().Get(player);
    const PlayerUnitTemplate* levels = world.GetStash<PlayerUnitTemplate>().TryGet(state.template_);
    if (levels == nullptr || state.level >= static_cast<int>(levels->levels.size()) - 1) {
        return {state.level + 1, 0, 0, true};
    }
    const Items::CountedEntityItem& price = levels->levels[static_cast<std::size_t>(state.level + 1)].price;
    const Items::ItemStorage* storage = world.GetStash<Items::ItemStorage>().TryGet(player);
    return {state.level + 1, price.count, storage != nullptr ? storage->GetItemCount(price.Id()) : 0, false};
}

void PlayerLevelingViewSystem::Apply(const PlayerLevelingView& view, const LevelData& data) {
    if (auto* text = view.levelText.Get()) {
        text->SetText(std::to_string(data.level));
    }
    view.SetMaxLevel(data.isMaxLevel);
    if (data.isMaxLevel) {
        return;
    }
    if (auto* slider = view.expSlider.Get()) {
        slider->SetWholeNumbers(true);
        slider->SetMinValue(0);
        slider->SetMaxValue(static_cast<float>(data.required));
        slider->SetValue(static_cast<float>(data.current));
    }
}

void PlayerLevelingViewSystem::OnUpdate(float) {
    if (views_->IsEmpty() && newViews_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<PlayerLevelingView>();
    // Flagged views are not in views_, so this skips them and they are filled at the end of the
    // update.
    const auto refresh = [&](Entity player) {
        const LevelData data = GetLevelData(world, player);
        for (const Entity view : *views_) {
            Apply(views.Get(view), data);
        }
    };
    for (const Entity player : *created_) {
        refresh(player);
    }
    for (const Entity player : *leveled_) {
        refresh(player);
    }
    for (const Entity player : *changed_) {
        refresh(player);
    }
    // Without a player the flag stays on, and the view is tried again in the next update.
    if (players_->IsEmpty() || newViews_->IsEmpty()) {
        return;
    }
    const LevelData data = GetLevelData(world, *players_->begin());
    auto& flags = world.GetStash<Ecs::Common::ShouldUpdateFlag>();
    for (const Entity view : *newViews_) {
        Apply(views.Get(view), data);
        // Dropping the flag moves the view into views_, where later changes reach it.
        flags.Remove(view);
    }
}

}  // namespace Cobbleton::Units
