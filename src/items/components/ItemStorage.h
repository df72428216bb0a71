#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/components/TransactionId.h"
#include "items/records/ItemSourceType.h"
#include "items/records/SpendResourceType.h"
#include "platform/base/AsciiText.h"
#include "platform/base/CollectionPool.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Items {

// A collection taken from the shared pool and given back when this handle lets go of it (or on
// Release), so that storages made and dropped with world objects reuse the same storage.
template <class C>
class Pooled {
public:
    Pooled() : collection(Kestrel::CollectionPool<C>::Get()) {}
    // Keeps the given collection; a pooled empty one replaces none.
    explicit Pooled(std::unique_ptr<C> given) : collection(given ? std::move(given) : Kestrel::CollectionPool<C>::Get()) {}
    Pooled(Pooled&&) noexcept = default;
    Pooled& operator=(Pooled&& other) noexcept {
        if (this != &other) {
            Release();
            collection = std::move(other.collection);
        }
        return *this;
    }
    ~Pooled() { Release(); }

    // Gives the collection back; the handle is empty afterwards.
    void Release() { Kestrel::CollectionPool<C>::Release(collection); }
    bool IsReleased() const { return collection == nullptr; }

    C& operator*() const { return *collection; }
    C* operator->() const { return collection.get(); }
    template <class K>
    auto& operator[](K&& key) const {
        return (*collection)[std::forward<K>(key)];
    }
    auto begin() const { return collection->begin(); }
    auto end() const { return collection->end(); }

private:
    std::unique_ptr<C> collection;
};

// An item entering a storage: where it came from and from which object (may be none).
struct InputTransaction {
    CountedEntityItem item;
    ItemSourceType type = ItemSourceType::ResourceContainer;
    std::optional<std::string> originId;
};

// An item leaving a storage: why, and which object took it (may be none).
struct OutputTransaction {
    CountedEntityItem item;
    SpendResourceType type = SpendResourceType::Craft;
    std::optional<std::string> originId;
};

// A transfer flying towards a storage, not counted yet.
struct PendingTransaction {
    TransactionId id;
    InputTransaction transaction;
};

// The items an entity holds, by item id (the template's id, exact) with their running counts, and
// the transfers flying towards it, not counted yet. Its collections come from the shared pool and
// go back when the component is disposed (or dropped). Features change storages through
// ItemStorageAspect, which records each change; these operations record nothing.
struct ItemStorage {
    using Items = std::unordered_map<std::string, CountedEntityItem, Kestrel::StringViewHash, std::equal_to<>>;
    // A flat list: a storage has few transfers in flight at once, and a pooled list keeps its
    // capacity, so that registering and landing them allocates nothing once it has grown.
    using Transactions = std::vector<PendingTransaction>;

    ItemStorage() = default;
    static ItemStorage Create(Kestrel::Engine::Transform* anchor);
    // Keeps each given dictionary; a pooled empty one replaces none.
    static ItemStorage Create(Kestrel::Engine::Transform* anchor, std::unique_ptr<Items> items,
                              std::unique_ptr<Transactions> transactions);

    void AddItem(const CountedEntityItem& item);
    void AddItem(const Kestrel::Ecs::Entity& item, int count) { AddItem(CountedEntityItem(item, count)); }
    bool RemoveItem(const CountedEntityItem& item) { return RemoveItem(item.Id(), item.count); }
    bool RemoveItem(std::string_view id, int count);
    bool HasItem(std::string_view id, int count) const;
    bool HasItem(const CountedEntityItem& item) const { return HasItem(item.Id(), item.count); }
    bool HasItems(const std::vector<CountedEntityItem>& list) const;
    bool HasItems(const std::vector<CountedItem>& list) const;
    void SetItem(const CountedEntityItem& item);
    // Pending transfers are not counted.
    int GetItemCount(std::string_view id) const;
    int GetItemTransactionsCount(std::string_view id) const;
    int GetItemCountWithTransactions(std::string_view id) const {
        return GetItemCount(id) + GetItemTransactionsCount(id);
    }
    // Hands the items and the transactions back to the pool.
    void Dispose();

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;
    Pooled<Items> items;
    Pooled<Transactions> transactions;
};

// One-frame (cleanup): what entered and left the entity's storage this frame, in call order. Its
// lists come from the shared pool. An owner may add an empty one so that every view refreshes.
struct ItemStorageChangedFrame {
    static ItemStorageChangedFrame Create() { return {}; }

    Pooled<std::vector<InputTransaction>> input;
    Pooled<std::vector<OutputTransaction>> output;
};

// Where pickups fly to and from on a unit.
struct PickupTransformComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> inputTransform;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> outputTransform;
};

// The carrying state of a unit: where a carried item sits and the pause between two carries.
struct ItemCarrier {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> backpack;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> hands;
    float cooldownDuration = 0;
    Kestrel::Ecs::Entity carriedItem;
    Kestrel::Ecs::Entity lastDroppedItem;
};

// Puts the carried item of that unique id back into the unit's hands or backpack.
struct RestoreCarryItemRequest {
    std::string itemUniqueId;
};

}  // namespace Cobbleton::Items
