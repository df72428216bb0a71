/*
 * Mirrors item changes in both directions between the inventory model and the storage of player
 * entities. The handlers subscribed in OnAwake only queue the model's changes in input and output,
 * and OnUpdate applies them. OnUpdate must first replay the storage's transactions into the model
 * and only then write the queued changes, because the second step appends to the same frame lists
 * that the first one reads; the other way round the model would get its own changes back.
 */
#include "items/backport/InventoryModelBackportSystem.h"

#include <utility>

#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Items {

InventoryModelBackportSystem::InventoryModelBackportSystem(std::shared_ptr<InventoryModel> model)
    : model(std::move(model)) {}

void InventoryModelBackportSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    changedPlayers = &world.Filter()
                          .With<Units::PlayerUnitStateComponent>()
                          .With<ItemStorage>()
                          .With<ItemStorageChangedFrame>()
                          .Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<ItemStorage>().Build();
    addSubscription = model->OnResourcesAddBackportIgnore().Add(
        [this](const CountedEntityItem& item, int count) { input.emplace_back(item.item, count); });
    removeSubscription = model->OnResourcesRemoveBackportIgnore().Add(
        [this](const CountedEntityItem& item, int count) { output.emplace_back(item.item, count); });
}

// The handlers capture this, so they must be gone before the system is. Resetting each
// subscription makes a second call do nothing.
void InventoryModelBackportSystem::Dispose() {
    if (addSubscription) {
        model->OnResourcesAddBackportIgnore().Remove(*addSubscription);
        addSubscription.reset();
    }
    if (removeSubscription) {
        model->OnResourcesRemoveBackportIgnore().Remove(*removeSubscription);
        removeSubscription.reset();
    }
}

void InventoryModelBackportSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& storages = world.GetStash<ItemStorage>();
    auto& frames = world.GetStash<ItemStorageChangedFrame>();
    if (!changedPlayers->IsEmpty()) {
        for (const Kestrel::Ecs::Entity player : *changedPlayers) {
            const ItemStorageChangedFrame& frame = frames.Get(player);
            // By index: a handler of the model's events may record more.
            for (std::size_t i = 0; i < frame.input->size(); ++i) {
                // The transaction is copied because a list that grows during the call below may
                // move its elements.
                const InputTransaction transaction = (*frame.input)[i];
                model->AddBackportItem(transaction.item, transaction.type, transaction.originId);
            }
            for (std::size_t i = 0; i < frame.output->size(); ++i) {
                const OutputTransaction transaction = (*frame.output)[i];
                model->RemoveBackportItem(transaction.item, transaction.type, transaction.originId);
            }
        }
    }
    if (!input.empty() || !output.empty()) {
        // Each matching player gets the full lists: the amounts are applied once per entity, not
        // divided between them.
        for (const Kestrel::Ecs::Entity player : *players) {
            ItemStorage& storage = storages.Get(player);
            ItemStorageChangedFrame* frame = frames.TryGet(player);
            // A player whose storage has not changed yet this frame gets a fresh record, so that
            // later readers of the frame see the model's changes as well.
            if (frame == nullptr) {
                frame = &frames.Set(player, ItemStorageChangedFrame{});
            }
            for (const CountedEntityItem& item : input) {
                storage.AddItem(item);
                frame->input->push_back(InputTransaction{item, ItemSourceType{}, std::nullopt});
            }
            for (const CountedEntityItem& item : output) {
                storage.RemoveItem(item);
                frame->output->push_back(OutputTransaction{item, SpendResourceType{}, std::nullopt});
            }
        }
    }
    // Both lists are emptied even when no player matched, so such changes are dropped and not
    // carried into a later update.
    input.clear();
    output.clear();
}

}  // namespace Cobbleton::Items
