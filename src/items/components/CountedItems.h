#pragma once

#include <memory>
#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

class ItemDataModel;
struct ItemTemplate;

// An item's template entity (with its ItemTemplate) and a count. A value: two items are Equal when
// their template ids are (exactly), whatever their counts.
struct CountedEntityItem {
    Kestrel::Ecs::Entity item;
    int count = 0;

    CountedEntityItem() = default;
    CountedEntityItem(Kestrel::Ecs::Entity item, int count = 0) : item(item), count(count) {}

    // The id of the item's template; empty once the entity is gone or without a template.
    const std::string& Id() const;
    // The entity's template; null without one.
    const ItemTemplate* Template() const;
    // No count, no live entity or no template.
    bool IsEmpty() const;
    // An unlimited resource.
    bool IsSpecial() const;
    // Same template id; false when the other has no template.
    bool Equals(const CountedEntityItem& other) const;

    // Copies the entity's component T into `out`; clears `out` and returns false without one.
    template <class T>
    bool TryGet(T& out) const;
};

// An item data model and a count (editor data).
struct CountedItem {
    std::shared_ptr<const ItemDataModel> item;
    int count = 0;
};

}  // namespace Cobbleton::Items

#include "platform/ecs/World.h"

namespace Cobbleton::Items {

template <class T>
bool CountedEntityItem::TryGet(T& out) const {
    Kestrel::Ecs::World* world = item.World();
    const T* found = world != nullptr && world->IsAlive(item) ? world->GetStash<T>().TryGet(item) : nullptr;
    if (found == nullptr) {
        out = T{};
        return false;
    }
    out = *found;
    return true;
}

}  // namespace Cobbleton::Items
