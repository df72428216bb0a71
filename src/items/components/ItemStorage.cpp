/*
 * Keeps an entity's items as one running count per id and answers whether given amounts can be
 * paid from them. Removal runs the same test as the queries, so an amount is taken whole or not at
 * all. Transfers in flight sit in a separate list that the item queries ignore. Disposing gives
 * both collections back, after which the storage must not be used.
 */
#include "items/components/ItemStorage.h"

#include "items/components/ItemDataModels.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Items {

ItemStorage ItemStorage::Create(Kestrel::Engine::Transform* anchor) {
    ItemStorage storage;
    storage.anchor = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(anchor);
    return storage;
}

ItemStorage ItemStorage::Create(Kestrel::Engine::Transform* anchor, std::unique_ptr<Items> items,
                                std::unique_ptr<Transactions> transactions) {
    ItemStorage storage;
    storage.anchor = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(anchor);
    storage.items = Pooled<Items>(std::move(items));
    storage.transactions = Pooled<Transactions>(std::move(transactions));
    return storage;
}

// Merges by id: with 3 held, adding 2 leaves 5 on the stored entry, while an unknown id starts a
// new entry with the item's own count.
void ItemStorage::AddItem(const CountedEntityItem& item) {
    const std::string& id = item.Id();
    if (const auto found = items->find(id); found != items->end()) {
        found->second.count += item.count;
    } else {
        items->emplace(id, item);
    }
}

bool ItemStorage::RemoveItem(std::string_view id, int count) {
    if (!HasItem(id, count)) {
        return false;
    }
    // The test above proves that the entry exists, so this iterator needs no check of its own.
    const auto found = items->find(id);
    found->second.count -= count;
    // A used-up entry is dropped: 5 held minus 5 gives 0, and the id leaves the map.
    if (found->second.count <= 0) {
        items->erase(found);
    }
    return true;
}

bool ItemStorage::HasItem(std::string_view id, int count) const {
    const auto found = items->find(id);
    return found != items->end() && found->second.count >= count;
}

bool ItemStorage::HasItems(const std::vector<CountedEntityItem>& list) const {
    for (const CountedEntityItem& item : list) {
        if (!HasItem(item)) {
            return false;
        }
    }
    return true;
}

bool ItemStorage::HasItems(const std::vector<CountedItem>& list) const {
    for (const CountedItem& item : list) {
        // An entry without an item fails the whole list, while an empty list passes.
        if (!item.item || !HasItem(item.item->Id(), item.count)) {
            return false;
        }
    }
    return true;
}

// Overwrites the entry where AddItem would sum the counts.
void ItemStorage::SetItem(const CountedEntityItem& item) { items->insert_or_assign(item.Id(), item); }

int ItemStorage::GetItemCount(std::string_view id) const {
    const auto found = items->find(id);
    return found != items->end() ? found->second.count : 0;
}

// Scans the whole list, because one id can have several transfers in flight: counts of 3 and 4
// give 7.
int ItemStorage::GetItemTransactionsCount(std::string_view id) const {
    int count = 0;
    for (const PendingTransaction& pending : *transactions) {
        if (pending.transaction.item.Id() == id) {
            count += pending.transaction.item.count;
        }
    }
    return count;
}

void ItemStorage::Dispose() {
    items.Release();
    transactions.Release();
}

}  // namespace Cobbleton::Items
