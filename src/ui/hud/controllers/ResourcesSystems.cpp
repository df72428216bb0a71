/*
 * Shows item counts on the HUD in two independent ways. ResourcesViewSystem keeps its own sorted
 * copy of the player's shown resources in a ResourcesViewMirror: it is filled when a player is
 * created, then changed by the transactions of each storage change, and the views are drawn from
 * it. StaticItemSlotSystem serves slots fixed to one resource: it loads the item's template
 * asynchronously, fills the slot on an update after the load, then follows the inventory's update
 * event. Component flags on the slot record how far it has come, and both systems need OnAwake
 * before OnUpdate.
 */
#include "ui/hud/controllers/ResourcesSystems.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/IsLoadingFlag.h"
#include "ui/common/NumberFormatters.h"
#include "ui/hud/ItemSlots.h"
#include "ui/hud/ResourcesViewComponents.h"
#include "units/Unit.h"
#include "units/components/PlayerComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ui {

using Items::CountedEntityItem;
using Kestrel::Ecs::Entity;

namespace {

// The entry of that kind, or -1.
int IndexOf(const std::vector<CountedEntityItem>& list, const CountedEntityItem& item) {
    // A match is either the same item entity or an entry that Equals accepts; the first one found
    // wins.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].item == item.item || list[i].Equals(item)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// --- resources panel

bool ResourcesViewSystem::IsShown(const CountedEntityItem& item) {
    // Items without a ResourceTemplate are left out as well as hidden ones. Setup and Adjust both
    // use this test, so the mirror holds only entries that may be drawn.
    Items::ResourceTemplate resource;
    return item.TryGet(resource) && !resource.shouldHideOnUI;
}

void ResourcesViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    createdPlayers = &world.Filter().With<Units::UnitCreatedFrame>().With<Units::PlayerUnitStateComponent>().Build();
    changedPlayers = &world.Filter()
                          .With<Units::PlayerUnitStateComponent>()
                          .With<Items::ItemStorage>()
                          .With<Items::ItemStorageChangedFrame>()
                          .Build();
    mirrors = &world.Filter().With<ResourcesViewMirror>().Build();
    views = &world.Filter().With<ResourcesViewComponent>().Build();
    dirtyViews = &world.Filter().With<ResourcesViewComponent>().With<Ecs::Database::IsDirtyFlag>().Build();
}

// Setup comes first because it makes or refills the mirror that the later steps read. Dirty views
// come last, so they are drawn from a list that already has this update's changes.
void ResourcesViewSystem::OnUpdate(float) {
    if (!createdPlayers->IsEmpty()) {
        Setup();
    }
    if (!changedPlayers->IsEmpty() && !mirrors->IsEmpty()) {
        ApplyStorageChanges();
    }
    if (dirtyViews->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    dirty.clear();
    // Removing IsDirtyFlag below takes the entity out of this filter, so a copy is walked instead.
    for (const Entity entity : *dirtyViews) {
        dirty.push_back(entity);
    }
    auto& viewStash = world.GetStash<ResourcesViewComponent>();
    auto& mirrorStash = world.GetStash<ResourcesViewMirror>();
    auto& flags = world.GetStash<Ecs::Database::IsDirtyFlag>();
    for (const Entity entity : dirty) {
        if (ResourcesView* view = viewStash.Get(entity).view.Get()) {
            for (const Entity mirror : *mirrors) {
                view->UpdateResourceView(mirrorStash.Get(mirror).sortedItems);
            }
        }
        // Cleared even when the view is gone or no mirror exists yet. A view that misses its
        // redraw that way is filled by Setup when a player is created.
        flags.Remove(entity);
    }
}

void ResourcesViewSystem::Setup() {
    Kestrel::Ecs::World& world = *World();
    auto& frames = world.GetStash<Units::UnitCreatedFrame>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    auto& mirrorStash = world.GetStash<ResourcesViewMirror>();
    for (const Entity player : *createdPlayers) {
        // A respawn leaves the mirror as it is: storage changes go on being applied to it, so it
        // needs no refill.
        if (frames.Get(player).isRespawn) {
            continue;
        }
        std::vector<CountedEntityItem> list;
        if (const Items::ItemStorage* storage = storages.TryGet(player); storage != nullptr && !storage->items.IsReleased()) {
            for (const auto& [id, item] : *storage->items) {
                if (IsShown(item)) {
                    list.push_back(item);
                }
            }
        }
        // Special items go first and both groups keep their storage order: A, B (special), C, D
        // (special) becomes B, D, A, C. Reorder keeps the same split.
        std::stable_partition(list.begin(), list.end(), [](const CountedEntityItem& item) { return item.IsSpecial(); });
        // A player made anew in the same stage refills the mirror: a second one would double every slot.
        if (!mirrors->IsEmpty()) {
            std::vector<CountedEntityItem>& existing = mirrorStash.Get(mirrors->First()).sortedItems;
            existing = std::move(list);
            UpdateViews(existing);
            continue;
        }
        const Entity mirror = world.CreateEntity();
        mirrorStash.Set(mirror, ResourcesViewMirror{std::move(list)});
        Ecs::Extensions::DestroyWithSystems(mirror);
        const std::vector<CountedEntityItem>& sorted = mirrorStash.Get(mirror).sortedItems;
        auto& viewStash = world.GetStash<ResourcesViewComponent>();
        for (const Entity entity : *views) {
            if (ResourcesView* view = viewStash.Get(entity).view.Get()) {
                // SetupView is called only when a mirror is first made; later changes go through
                // UpdateResourceView.
                view->SetupView(sorted);
            }
        }
    }
}

void ResourcesViewSystem::ApplyStorageChanges() {
    Kestrel::Ecs::World& world = *World();
    auto& changes = world.GetStash<Items::ItemStorageChangedFrame>();
    auto& mirrorStash = world.GetStash<ResourcesViewMirror>();
    for (const Entity player : *changedPlayers) {
        const Items::ItemStorageChangedFrame& frame = changes.Get(player);
        for (const Entity mirror : *mirrors) {
            std::vector<CountedEntityItem>& list = mirrorStash.Get(mirror).sortedItems;
            // Adjust must run before Reorder, which looks entries up in the adjusted list: new
            // items are then found, and used-up ones are gone and skipped.
            Adjust(list, frame);
            Reorder(list, frame);
            UpdateViews(list);
        }
    }
}

// Applies the changes as differences, inputs before outputs. For an item not yet listed, +2 and -2
// in one frame add an entry and then erase it; the other way round, the output would find no entry
// and 2 would remain.
void ResourcesViewSystem::Adjust(std::vector<CountedEntityItem>& list, const Items::ItemStorageChangedFrame& frame) {
    if (!frame.input.IsReleased()) {
        for (const Items::InputTransaction& input : *frame.input) {
            if (!IsShown(input.item)) {
                continue;
            }
            const int index = IndexOf(list, input.item);
            if (index < 0) {
                list.push_back(input.item);
            } else {
                // Transaction counts are amounts moved, not totals: an entry of 5 with an input of
                // 3 becomes 8.
                list[static_cast<std::size_t>(index)].count += input.item.count;
            }
        }
    }
    if (!frame.output.IsReleased()) {
        for (const Items::OutputTransaction& output : *frame.output) {
            if (!IsShown(output.item)) {
                continue;
            }
            const int index = IndexOf(list, output.item);
            if (index < 0) {
                continue;
            }
            CountedEntityItem& entry = list[static_cast<std::size_t>(index)];
            entry.count -= output.item.count;
            // Used-up items leave the list, so no entry stays at zero or below after an output.
            if (entry.count <= 0) {
                list.erase(list.begin() + index);
            }
        }
    }
}

// Brings changed items to the front of their group, special group first: inputs, then outputs,
// then the rest in their old order. With S special and the list S, A, B, C, an input of C and an
// output of A give S, C, A, B.
void ResourcesViewSystem::Reorder(std::vector<CountedEntityItem>& list, const Items::ItemStorageChangedFrame& frame) {
    ordered.clear();
    taken.assign(list.size(), 0);
    const auto take = [&](int index) {
        // An index of -1 means a hidden or erased item. The `taken` mark keeps an item that was
        // both added and removed from being listed twice.
        if (index >= 0 && taken[static_cast<std::size_t>(index)] == 0) {
            taken[static_cast<std::size_t>(index)] = 1;
            // Copied rather than moved, because IndexOf still compares against `list` until both
            // passes are done.
            ordered.push_back(list[static_cast<std::size_t>(index)]);
        }
    };
    for (const bool special : {true, false}) {
        if (!frame.input.IsReleased()) {
            for (const Items::InputTransaction& input : *frame.input) {
                if (input.item.IsSpecial() == special) {
                    take(IndexOf(list, input.item));
                }
            }
        }
        if (!frame.output.IsReleased()) {
            for (const Items::OutputTransaction& output : *frame.output) {
                if (output.item.IsSpecial() == special) {
                    take(IndexOf(list, output.item));
                }
            }
        }
        // Picks up what no transaction named. Since each entry is either special or not, the two
        // passes together carry over the whole list.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].IsSpecial() == special) {
                take(static_cast<int>(i));
            }
        }
    }
    // The old list ends up in `ordered`, a member that is cleared at the next call, so its memory
    // is used again.
    list.swap(ordered);
}

void ResourcesViewSystem::UpdateViews(const std::vector<CountedEntityItem>& list) {
    auto& viewStash = World()->GetStash<ResourcesViewComponent>();
    for (const Entity entity : *views) {
        if (ResourcesView* view = viewStash.Get(entity).view.Get()) {
            view->UpdateResourceView(list);
        }
    }
}

// --- static slots

namespace {

void SetActive(Kestrel::Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// Holds the slot's entity and the loader only, so that nothing dangles once the stage is gone.
Kestrel::Task<> LoadSlot(std::shared_ptr<Items::ItemTemplateLoader> loader, Entity slot,
                         std::shared_ptr<Items::ItemDataModel> resource, Kestrel::CancellationToken token) {
    // Read before `resource` is moved into the loader, since the error message below needs it.
    const std::string id = resource ? resource->Id() : std::string("(none)");
    Entity loaded;
    std::exception_ptr failure;
    try {
        auto load = loader->LoadAsync(std::move(resource), token);
        loaded = co_await load;
    } catch (...) {
        // Kept for later, as the checks after the load apply to success and failure alike.
        failure = std::current_exception();
    }
    // The slot may have been destroyed while the load was pending, so this check must come before
    // its world or components are touched.
    if (!slot.IsAlive()) {
        co_return;
    }
    Kestrel::Ecs::World& world = *slot.World();
    // Removed on both outcomes; the flag set next, failed or loaded, then keeps the slot from
    // being loaded again.
    world.GetStash<Stages::IsLoadingFlag>().Remove(slot);
    if (failure) {
        Kestrel::Engine::Debug::LogError(fmt::format("Static item slot: the template of \"{}\" did not load: {}", id,
                                                     Kestrel::Engine::DescribeException(failure)));
        // Nothing here takes this flag off, so a failed slot is hidden and not retried on each
        // update.
        world.GetStash<ItemSlotLoadFailedFlag>().Set(slot, {});
        SetActive(world.GetStash<StaticItemSlot>().Get(slot).gameObject.Get(), false);
        co_return;
    }
    world.GetStash<ItemSlotLoadedItem>().Set(slot, ItemSlotLoadedItem{loaded});
}

}  // namespace

StaticItemSlotSystem::StaticItemSlotSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                           std::shared_ptr<Items::ItemTemplateLoader> loader,
                                           Kestrel::CancellationToken sessionToken)
    : inventory(std::move(inventory)), loader(std::move(loader)), sessionToken(std::move(sessionToken)) {}

void StaticItemSlotSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Matches slots that have not started. A slot moves from no flag to IsLoadingFlag, then to
    // ItemSlotLoadedItem or ItemSlotLoadFailedFlag, and a loaded one on to InitializedSlotFlag.
    toLoad = &world.Filter()
                  .With<StaticItemSlot>()
                  .Without<InitializedSlotFlag>()
                  .Without<ItemSlotLoadedItem>()
                  .Without<Stages::IsLoadingFlag>()
                  .Without<ItemSlotLoadFailedFlag>()
                  .Build();
    loaded = &world.Filter().With<StaticItemSlot>().With<ItemSlotLoadedItem>().Without<InitializedSlotFlag>().Build();
    initialized = &world.Filter().With<StaticItemSlot>().With<InitializedSlotFlag>().Build();
    if (inventory) {
        // The handler captures `this`, so Dispose has to remove it before the system goes.
        subscription = inventory->OnResourcesUpdate().Add(
            [this](const CountedEntityItem& changed) { OnResourcesUpdate(changed); });
        subscribed = true;
    }
}

void StaticItemSlotSystem::Dispose() {
    // `subscribed` stays false without an inventory, so the pointer is not used then, and a second
    // call does nothing.
    if (subscribed) {
        inventory->OnResourcesUpdate().Remove(subscription);
        subscribed = false;
    }
}

void StaticItemSlotSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& slots = world.GetStash<StaticItemSlot>();
    if (!toLoad->IsEmpty()) {
        // A load may end at once and change the slot's components: walk a copy.
        scratch.clear();
        for (const Entity entity : *toLoad) {
            scratch.push_back(entity);
        }
        auto& loading = world.GetStash<Stages::IsLoadingFlag>();
        for (const Entity entity : scratch) {
            // Set before the load starts: a load that ends at once removes the flag itself, and
            // setting it afterwards would leave a finished slot marked as loading.
            loading.Set(entity, {});
            LoadSlot(loader, entity, slots.Get(entity).resource, sessionToken).Forget();
        }
    }
    if (loaded->IsEmpty()) {
        return;
    }
    scratch.clear();
    // Setting InitializedSlotFlag below takes slots out of this filter, so a copy is walked here
    // too.
    for (const Entity entity : *loaded) {
        scratch.push_back(entity);
    }
    auto& items = world.GetStash<ItemSlotLoadedItem>();
    auto& flags = world.GetStash<InitializedSlotFlag>();
    for (const Entity entity : scratch) {
        StaticItemSlot& slot = slots.Get(entity);
        const Entity templateEntity = items.Get(entity).entityItem;
        // The count is read now, not when the load began, so inventory changes made during the
        // load are included. Without an inventory or a resource it starts at 0.
        slot.item = CountedEntityItem(templateEntity,
                                      inventory && slot.resource ? inventory->GetItemCount(slot.resource->Id()) : 0);
        if (Kestrel::Engine::Image* icon = slot.icon.Get()) {
            icon->GetGameObject().SetActive(true);
        }
        if (Kestrel::Engine::Text* count = slot.count.Get()) {
            count->GetGameObject().SetActive(true);
        }
        Refresh(slot);
        // Set last, as OnResourcesUpdate compares `slot.item`, which has to be filled by then.
        flags.Set(entity, {});
    }
}

void StaticItemSlotSystem::OnResourcesUpdate(const CountedEntityItem& changed) {
    if (initialized == nullptr || initialized->IsEmpty()) {
        return;
    }
    // Hiding a slot may take its flag off (its provider is disabled): walk a copy.
    changedSlots.clear();
    for (const Entity entity : *initialized) {
        changedSlots.push_back(entity);
    }
    auto& slots = World()->GetStash<StaticItemSlot>();
    auto& flags = World()->GetStash<InitializedSlotFlag>();
    for (const Entity entity : changedSlots) {
        // The filter follows removals at the next commit: a slot that left this phase is skipped.
        if (!flags.Has(entity)) {
            continue;
        }
        StaticItemSlot& slot = slots.Get(entity);
        if (!slot.item.Equals(changed)) {
            continue;
        }
        // The event's count replaces the old one, unlike the amounts in Adjust: a slot at 5 that
        // gets 8 shows 8, not 13.
        slot.item.count = changed.count;
        Refresh(slot);
        // Invoked after Refresh, so listeners see the new count and visibility.
        if (slot.onUpdated) {
            slot.onUpdated->Invoke();
        }
    }
}

void StaticItemSlotSystem::Refresh(StaticItemSlot& slot) {
    // A count of 0 hides the slot unless isShownWhenEmpty is set. A hidden slot returns early and
    // keeps its old icon and text; they are written again when it is next shown.
    const bool shown = slot.isShownWhenEmpty || slot.item.count != 0;
    SetActive(slot.gameObject.Get(), shown);
    if (!shown) {
        return;
    }
    if (Kestrel::Engine::Image* icon = slot.icon.Get()) {
        const Items::ItemTemplate* itemTemplate = slot.item.Template();
        // An item without a template clears the sprite, so no earlier icon is left on the slot.
        icon->SetSprite(itemTemplate != nullptr ? itemTemplate->icon : nullptr);
    }
    if (Kestrel::Engine::Text* count = slot.count.Get()) {
        count->SetText(NumberNotation::ToNotation(slot.item.count));
    }
}

}  // namespace Cobbleton::Ui
