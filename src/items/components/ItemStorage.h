#pragma once

#include <string>
#include <unordered_map>

#include "items/components/CountedItems.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Items {

// The items an entity holds, by item id (the template's id) with their running counts, and the
// transform items fly to and from. (Its transfers in flight and the operations that record changes
// come with the item storages.)
struct ItemStorage {
    std::unordered_map<std::string, CountedEntityItem> items;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;

    static ItemStorage Create(Kestrel::Engine::Transform* anchor) {
        ItemStorage storage;
        storage.anchor = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(anchor);
        return storage;
    }

    // The held count of an item; 0 when absent.
    int GetItemCount(const std::string& id) const {
        const auto found = items.find(id);
        return found != items.end() ? found->second.count : 0;
    }

    // Adds the count to the stored item of that id, or stores it.
    void AddItem(const Kestrel::Ecs::Entity& item, int count) {
        CountedEntityItem counted{item, count};
        const std::string id = counted.Id();
        auto [at, inserted] = items.try_emplace(id, counted);
        if (!inserted) {
            at->second.count += count;
        }
    }
};

// One-frame: the entity's storage changed this frame (its transactions come with the storage systems).
struct ItemStorageChangedFrame {
    static ItemStorageChangedFrame Create() { return {}; }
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
    float cooldown = 0;
    Kestrel::Ecs::Entity carriedItem;
    Kestrel::Ecs::Entity droppedItem;
};

// Puts the carried item of that unique id back into the unit's hands or backpack.
struct RestoreCarryItemRequest {
    std::string itemUniqueId;
};

}  // namespace Cobbleton::Items
