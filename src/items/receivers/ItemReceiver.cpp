/*
 * Moves the items a receiver requires out of the storage of whoever touches it, a portion at a
 * time. The aspect answers what is still missing and whether a giver can supply it; the track
 * system does the moving, driven by collision frames. Each portion leaves the giver's storage at
 * once, is registered as incoming on the receiver and is described by a new ItemTransaction
 * entity. Delay, ramp steps and the failure flag live on the receiver, so all givers touching it
 * share them.
 */
#include "items/receivers/ItemReceiver.h"

#include <algorithm>
#include <cmath>

#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/transactions/ItemTransactionComponents.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "platform/ecs/World.h"
#include "units/collision/CollisionComponents.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

namespace {

// A dead giver, or one without a storage, counts as holding nothing, so callers need no check of
// their own.
int HeldBy(Kestrel::Ecs::World& world, Entity giver, std::string_view id) {
    const auto* storage = world.IsAlive(giver) ? world.GetStash<ItemStorage>().TryGet(giver) : nullptr;
    return storage != nullptr ? storage->GetItemCount(id) : 0;
}

// Unlike HeldBy, this count takes in registered transactions, so a portion already on its way is
// not asked for twice. A dead entity or one without a storage gives 0.
int StoredIn(Kestrel::Ecs::World& world, Entity storage, std::string_view id) {
    const auto* held = world.IsAlive(storage) ? world.GetStash<ItemStorage>().TryGet(storage) : nullptr;
    return held != nullptr ? held->GetItemCountWithTransactions(id) : 0;
}

}  // namespace

void ItemReceiverAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    receiverStash = &world.GetStash<ItemReceiver>();
    storageStash = &world.GetStash<ItemStorage>();
}

// Needs an ItemStorage on the receiver's own entity, as it is fetched without a check. With no
// required items it is true.
bool ItemReceiverAspect::IsFilled() const {
    const ItemStorage& storage = storageStash->Get(entity);
    return std::all_of(Items().begin(), Items().end(), [&](const CountedEntityItem& item) { return storage.HasItem(item); });
}

bool ItemReceiverAspect::HasAllRequiredItems(Kestrel::Ecs::Entity giver) const {
    if (IsFilled()) {
        return true;
    }
    Kestrel::Ecs::World& world = *entity.World();
    for (const CountedEntityItem& item : Items()) {
        // Only the shortfall has to be covered: with 10 required and 4 stored, a giver holding 5
        // fails because 6 are missing.
        const int missing = item.count - StoredIn(world, entity, item.Id());
        if (missing > 0 && HeldBy(world, giver, item.Id()) < missing) {
            return false;
        }
    }
    return true;
}

void ItemReceiverAspect::GetRemainItems(Kestrel::Ecs::Entity giver, std::vector<ReceivedItemData>& list) const {
    GetRemainItems(entity, giver, list);
}

// Rebuilds the list with one entry per required item, in their order; satisfied ones stay in with
// a count of 0. The flag tells only that the giver holds at least one, not that it can cover the
// rest.
void ItemReceiverAspect::GetRemainItems(Kestrel::Ecs::Entity storage, Kestrel::Ecs::Entity giver, std::vector<ReceivedItemData>& list) const {
    list.clear();
    Kestrel::Ecs::World& world = *entity.World();
    for (const CountedEntityItem& item : Items()) {
        const int missing = std::max(0, item.count - StoredIn(world, storage, item.Id()));
        list.push_back(ReceivedItemData{CountedEntityItem(item.item, missing), HeldBy(world, giver, item.Id()) >= 1});
    }
}

bool ItemReceiverAspect::TryGetRemainItem(Kestrel::Ecs::Entity giver, std::string_view itemId, ReceivedItemData& data) const {
    return TryGetRemainItem(entity, giver, itemId, data);
}

bool ItemReceiverAspect::TryGetRemainItem(Kestrel::Ecs::Entity storage, Kestrel::Ecs::Entity giver, std::string_view itemId,
                                          ReceivedItemData& data) const {
    Kestrel::Ecs::World& world = *entity.World();
    for (const CountedEntityItem& item : Items()) {
        if (item.Id() == itemId) {
            const int missing = std::max(0, item.count - StoredIn(world, storage, item.Id()));
            data = ReceivedItemData{CountedEntityItem(item.item, missing), HeldBy(world, giver, item.Id()) >= 1};
            return true;
        }
    }
    // An id that is not required clears the output, so no data of an earlier call survives.
    data = ReceivedItemData{};
    return false;
}

ItemReceiverTrackSystem::ItemReceiverTrackSystem(std::shared_ptr<ItemTransactionSettings> settings)
    : settings(std::move(settings)) {}

void ItemReceiverTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<OutOfRequiredItemsFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    receivers = &world.Filter().With<ItemReceiver>().Build();
    givers = &world.Filter()
                  .With<ItemStorage>()
                  .With<Units::CollisionUpdateFrame>()
                  .With<Units::CollisionDataReady>()
                  .Build();
}

void ItemReceiverTrackSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<ItemReceiver>();
    for (const Entity entity : *receivers) {
        ItemReceiver& receiver = stash.Get(entity);
        // Delays run down before the early return below, so a receiver recovers even while nobody
        // touches it.
        if (receiver.delay > 0) {
            receiver.delay = std::max(0.0f, receiver.delay - deltaTime);
        }
    }
    if (givers->IsEmpty()) {
        return;
    }
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    for (const Entity giver : *givers) {
        const auto& frame = collisions.Get(giver);
        if (frame.activeCollision) {
            for (const Entity target : *frame.activeCollision) {
                // The delay is read anew for each giver, so a pull that has just set it holds off
                // the next giver in the same frame.
                if (world.IsAlive(target) && stash.Has(target) && stash.Get(target).delay <= 0 &&
                    world.GetStash<ItemStorage>().Has(target)) {
                    Pull(giver, target);
                }
            }
        }
        if (frame.collisionExit) {
            for (const Entity target : *frame.collisionExit) {
                if (auto* receiver = world.IsAlive(target) ? stash.TryGet(target) : nullptr) {
                    // Leaving restarts the ramp and lets the shortage be announced again at the
                    // next touch. The delay keeps running.
                    receiver->receiveSteps.clear();
                    receiver->receiveItemFailure = false;
                }
            }
        }
    }
}

void ItemReceiverTrackSystem::Pull(Kestrel::Ecs::Entity giver, Entity receiverEntity) {
    Kestrel::Ecs::World& world = *World();
    ItemReceiver& receiver = world.GetStash<ItemReceiver>().Get(receiverEntity);
    const ItemStorageAspect from = world.GetAspectFactory<ItemStorageAspect>().Get(giver);
    const ItemStorageAspect to = world.GetAspectFactory<ItemStorageAspect>().Get(receiverEntity);
    // At least 1, since progress is divided by it.
    const int steps = settings ? std::max(1, settings->steps) : 10;
    bool allAvailable = true;
    for (const CountedEntityItem& item : receiver.items) {
        const std::string& id = item.Id();
        const int need = item.count - to.GetItemCountWithTransactions(id);
        if (need < 1) {
            continue;
        }
        const int held = from.GetItemCount(id);
        if (held <= 0) {
            // A giver that has run out sends this item's ramp back to its start; other items go
            // on.
            receiver.receiveSteps[id] = 0;
            allAvailable = false;
            continue;
        }
        int& step = receiver.receiveSteps[id];
        const float progress = static_cast<float>(step) / static_cast<float>(steps);
        ++step;
        const float curve = settings ? settings->transactionCurve.Evaluate(progress) : progress;
        // The portion is a share of the full requirement, then held between 1 and what is both
        // needed and held. Without settings, 50 required and a giver with plenty: progress 0, 0.1,
        // 0.2, 0.3 moves 1, 5, 10, 15, and the next step wants 20 but is cut to the remaining 19.
        int portion = static_cast<int>(std::trunc(curve * static_cast<float>(item.count)));
        portion = std::min(std::min(std::max(portion, 1), need), held);
        const CountedEntityItem part(item.item, portion);
        from.RemoveItem(part, receiver.type, receiver.id);
        receiver.delay = settings ? settings->delay : 0.1f;
        const TransactionId transaction = to.RegisterIncomingTransaction(part, ItemSourceType::Chest, receiver.id);
        world.GetStash<ItemTransaction>().Set(world.CreateEntity(),
                                              ItemTransaction{transaction, giver, receiverEntity, part});
    }
    // Announced only when the shortage begins. A pull that moves nothing sets no delay and is
    // repeated the next frame, so without the flag both entities would be marked every frame.
    if (!allAvailable && !receiver.receiveItemFailure) {
        world.GetStash<OutOfRequiredItemsFrame>().TryAdd(receiverEntity);
        world.GetStash<OutOfRequiredItemsFrame>().TryAdd(giver);
    }
    receiver.receiveItemFailure = !allAvailable;
}

}  // namespace Cobbleton::Items
