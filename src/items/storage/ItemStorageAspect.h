#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/storage/ItemStorageComponents.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/Stash.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Items {

// Every feature's way to change a storage: each change is recorded in the entity's
// ItemStorageChangedFrame for the rest of the frame
// (world.GetAspectFactory<ItemStorageAspect>().Get(entity)).
struct ItemStorageAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<ItemStorage>* storageStash = nullptr;
    Kestrel::Ecs::Stash<ItemStorageChangedFrame>* changedStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    ItemStorage& Storage() const { return storageStash->Get(entity); }
    ItemStorage::Items& Items() const { return *Storage().items; }
    ItemStorage::Transactions& Transactions() const { return *Storage().transactions; }

    void AddItem(const CountedEntityItem& item, ItemSourceType type, const std::optional<std::string>& originId) const;
    // Records the removal only when it happened.
    bool RemoveItem(const CountedEntityItem& item, SpendResourceType type,
                    const std::optional<std::string>& originId) const;
    bool HasItem(const CountedEntityItem& item) const { return Storage().HasItem(item); }
    bool HasItem(std::string_view id, int count) const { return Storage().HasItem(id, count); }
    bool HasItems(const std::vector<CountedEntityItem>& list) const { return Storage().HasItems(list); }
    bool HasItems(const std::vector<CountedItem>& list) const { return Storage().HasItems(list); }
    int GetItemCount(std::string_view id) const { return Storage().GetItemCount(id); }
    int GetItemCountWithTransactions(std::string_view id) const { return Storage().GetItemCountWithTransactions(id); }

    // A transfer on its way here: counted only by GetItemCountWithTransactions until it closes.
    // Returns its id (a new random GUID).
    TransactionId RegisterIncomingTransaction(const CountedEntityItem& item, ItemSourceType type,
                                              const std::optional<std::string>& originId) const;
    // Throws ArgumentOutOfRangeException when the transfer is not pending.
    const InputTransaction& GetTransaction(const TransactionId& transactionId, std::string_view itemId) const;
    // Lands a pending transfer: its item enters the storage and the record; others do nothing.
    void CloseTransaction(std::string_view itemId, const TransactionId& transactionId) const;

    // The entity's change record of this frame, made when it has none.
    ItemStorageChangedFrame& ChangedFrame() const;
};

}  // namespace Cobbleton::Items
