/*
 * Keeps the counters of the home resource panels in step with the player's storage, the warehouses
 * and the reception. The provider tags its panel dirty when it is initialized or enabled; the
 * system picks up that tag and the event components through filters and recomputes the counters
 * they affect. Item counters remember the values they last showed, so their text and the layout
 * are redone on a change alone, while the inhabitant text is written anew on each call. OnAwake
 * builds the filters that everything else in the system reads, so it has to run before OnUpdate.
 */
#include "home/ui/ResourcePanel.h"

#include "core/assets/DataAssetFields.h"
#include "home/carriages/CarriageComponents.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/reception/ReceptionComponents.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/NumberFormatters.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

void ResourcePanel::ItemCounter::ColorSettings::DeclareFields(Kestrel::Engine::FieldList<ColorSettings>& fields) {
    fields.Add("color", &ColorSettings::color).Add("maxColor", &ColorSettings::maxColor);
}

void ResourcePanel::ItemCounter::DeclareFields(Kestrel::Engine::FieldList<ItemCounter>& fields) {
    // The running count and maxCount are left out of this list: they are private state that
    // TrySetCount fills.
    fields.Add("item", &ItemCounter::item)
        .Add("counter", &ItemCounter::counter)
        .Add("shouldShowMaxCount", &ItemCounter::shouldShowMaxCount)
        .Add("settings", &ItemCounter::settings);
}

bool ResourcePanel::ItemCounter::TrySetCount(int value) {
    if (value == count) {
        return false;
    }
    // The value is remembered even when the label reference is empty, and the call still reports a
    // change.
    count = value;
    if (Kestrel::Engine::Text* text = counter.Get()) {
        text->SetText(Ui::NumberNotation::ToNotation(count));
    }
    return true;
}

bool ResourcePanel::ItemCounter::TrySetCount(int value, int maxValue) {
    // Either number can change what is shown: going from 30/50 to 30/80 rewrites the text although
    // the count stayed 30.
    if (value == count && maxValue == maxCount) {
        return false;
    }
    count = value;
    maxCount = maxValue;
    if (Kestrel::Engine::Text* text = counter.Get()) {
        text->SetText(Ui::NumberNotation::ToNotation(count) + "/" + Ui::NumberNotation::ToNotation(maxCount));
    }
    return true;
}

void ResourcePanel::ItemCounter::SetColor(bool isMaxCount) {
    if (Kestrel::Engine::Text* text = counter.Get()) {
        // True selects maxColor, which is red unless the settings replace it; false selects the
        // normal colour, white by default.
        text->SetColor(isMaxCount ? settings.maxColor : settings.color);
    }
}

void ResourcePanel::DeclareFields(Kestrel::Engine::FieldList<ResourcePanel>& fields) {
    fields.Add("inhabitantCounter", &ResourcePanel::inhabitantCounter)
        .Add("itemCounters", &ResourcePanel::itemCounters)
        .Add("layoutGroup", &ResourcePanel::layoutGroup);
}

void ResourcePanelProvider::Initialize() {
    // Marking here as well covers an enable that came before initialization, which the guard in
    // MarkDirty would drop.
    MarkDirty();
}

void ResourcePanelProvider::OnEnable() {
    MarkDirty();
    // The tag is handled later by the system, so the layout is rebuilt here at once with whatever
    // texts the panel already has.
    if (Kestrel::Engine::RectTransform* layout = GetComponent().layoutGroup.Get()) {
        Kestrel::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
    }
}

void ResourcePanelProvider::MarkDirty() {
    Kestrel::Ecs::World* world = GetWorld();
    // Enabling can happen while the entity or its world is not there, so the pointer is tested
    // first, then the world, then the entity. Setting the tag adds no data; its presence is the
    // whole message to ResourcePanelSystem.
    if (IsInitialized() && world != nullptr && !world->IsDisposed() && world->IsAlive(GetEntity())) {
        world->GetStash<Ecs::Database::IsDirtyFlag>().Set(GetEntity(), {});
    }
}

void ResourcePanelSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // This filter does not ask for ItemStorage, so a new player may arrive without one;
    // UpdateItemCounters checks for that itself.
    playerCreateFilter =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Units::UnitCreatedFrame>().Build();
    playerUpdateFilter =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
    inhabitantSpawnFilter = &world.Filter().With<InhabitantHomeSpawnFrame>().Build();
    warehouseSpawnFilter = &world.Filter().With<WarehouseSpawnFrame>().Build();
    // CarriageFillSlotFrame is narrowed by WarehouseComponent, so slots filled on other carriages
    // do not cause a recount.
    warehouseUpgradeFilter = &world.Filter().With<WarehouseComponent>().With<CarriageFillSlotFrame>().Build();
    assignmentChangedFilter = &world.Filter().With<AssignmentChangedFrame>().Build();
    // This one finds the panels waiting for a refresh, while resourcePanelFilter below finds all
    // of them and is what the update methods write to.
    resourcePanelUpdateFilter = &world.Filter().With<ResourcePanel>().With<Ecs::Database::IsDirtyFlag>().Build();
    resourcePanelFilter = &world.Filter().With<ResourcePanel>().Build();
    receptionFilter = &world.Filter().With<ReceptionComponent>().Build();
    playerFilter = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    warehouseFilter = &world.Filter().With<WarehouseComponent>().With<Items::ItemReceiver>().Build();
}

void ResourcePanelSystem::OnUpdate(float) {
    for (const Entity player : *playerCreateFilter) {
        UpdateItemCounters(player);
    }
    if (!inhabitantSpawnFilter->IsEmpty()) {
        UpdateInhabitantCounter();
    }
    for (const Entity player : *playerUpdateFilter) {
        UpdateItemCounters(player);
    }
    // A warehouse that appears changes the maximums and not the player's items, so the counters
    // are recomputed for the players and the warehouse entity itself goes unused.
    for (const Entity warehouse : *warehouseSpawnFilter) {
        (void)warehouse;
        for (const Entity player : *playerFilter) {
            UpdateItemCounters(player);
        }
    }
    for (const Entity warehouse : *warehouseUpgradeFilter) {
        (void)warehouse;
        for (const Entity player : *playerFilter) {
            UpdateItemCounters(player);
        }
    }
    if (!assignmentChangedFilter->IsEmpty()) {
        UpdateInhabitantCounter();
    }
    for (const Entity panel : *resourcePanelUpdateFilter) {
        for (const Entity player : *playerFilter) {
            UpdateInhabitantCounter();
            UpdateItemCounters(player);
        }
        // The tag comes off after the refresh; if it stayed, the panel would be recomputed on
        // every update.
        Ecs::Extensions::RemoveDirty(panel);
    }
}

// Writes one player's item counts to every panel. The maximum of an item is summed over the
// receivers of all warehouses on each call, so nothing has to be invalidated when a warehouse is
// added or upgraded.
void ResourcePanelSystem::UpdateItemCounters(Entity player) {
    Kestrel::Ecs::World& world = *World();
    const auto* storage = world.GetStash<Items::ItemStorage>().TryGet(player);
    if (storage == nullptr) {
        return;
    }
    auto& panels = world.GetStash<ResourcePanel>();
    auto& receivers = world.GetStash<Items::ItemReceiver>();
    for (const Entity entity : *resourcePanelFilter) {
        ResourcePanel& panel = panels.Get(entity);
        bool changed = false;
        for (ResourcePanel::ItemCounter& counter : panel.itemCounters) {
            // A counter with no item assigned keeps its text and does not affect the others.
            if (!counter.item) {
                continue;
            }
            const std::string& id = counter.item->Id();
            const int count = storage->GetItemCount(id);
            if (counter.shouldShowMaxCount) {
                int maximum = 0;
                for (const Entity warehouse : *warehouseFilter) {
                    for (const Items::CountedEntityItem& item : receivers.Get(warehouse).items) {
                        if (item.Id() == id) {
                            // Entries with the same id add up, within one warehouse and across
                            // several: receivers listing 100 and 50 of an item give a maximum of
                            // 150.
                            maximum += item.count;
                        }
                    }
                }
                // The call stands on the right of |=, so it runs for each counter even after one
                // has changed; a short-circuiting || would leave the later counters stale.
                changed |= counter.TrySetCount(count, maximum);
                // The colour is set on each pass, changed or not. With a maximum of 150, a count
                // of 149 gets the normal colour and 150 or more gets maxColor.
                counter.SetColor(count >= maximum);
            } else {
                changed |= counter.TrySetCount(count);
            }
        }
        // One rebuild per panel after all its counters are set, and none when no text changed,
        // since an immediate rebuild is work for the whole group.
        if (changed) {
            if (Kestrel::Engine::RectTransform* layout = panel.layoutGroup.Get()) {
                Kestrel::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
            }
        }
    }
}

void ResourcePanelSystem::UpdateInhabitantCounter() {
    Kestrel::Ecs::World& world = *World();
    auto& receptions = world.GetStash<ReceptionComponent>();
    auto& working = world.GetStash<IsWorkingFlag>();
    auto& panels = world.GetStash<ResourcePanel>();
    // Each reception writes to all panels in turn, so with several of them the text of the last
    // one visited stays.
    for (const Entity reception : *receptionFilter) {
        const auto& inhabitants = receptions.Get(reception).inhabitants;
        int workers = 0;
        for (const Entity inhabitant : inhabitants) {
            if (working.Has(inhabitant)) {
                ++workers;
            }
        }
        for (const Entity entity : *resourcePanelFilter) {
            if (Kestrel::Engine::Text* text = panels.Get(entity).inhabitantCounter.Get()) {
                // Five inhabitants of whom three carry IsWorkingFlag show as "3/5".
                text->SetText(std::to_string(workers) + "/" + std::to_string(inhabitants.size()));
            }
        }
    }
}

}  // namespace Cobbleton::Home
