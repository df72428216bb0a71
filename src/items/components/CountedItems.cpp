/*
 * Answers questions about a counted item through one guarded component lookup, so an item whose
 * entity has died reads as having no template.
 */
#include "items/components/CountedItems.h"

#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

namespace {

template <class T>
const T* Find(const Kestrel::Ecs::Entity& entity) {
    Kestrel::Ecs::World* world = entity.World();
    return world != nullptr && world->IsAlive(entity) ? world->GetStash<T>().TryGet(entity) : nullptr;
}

}  // namespace

const std::string& CountedEntityItem::Id() const {
    // Id returns a reference, so the fallback string must outlive the call.
    static const std::string none;
    const ItemTemplate* itemTemplate = Template();
    return itemTemplate != nullptr ? itemTemplate->id : none;
}

const ItemTemplate* CountedEntityItem::Template() const { return Find<ItemTemplate>(item); }

bool CountedEntityItem::IsEmpty() const { return count == 0 || Template() == nullptr; }

bool CountedEntityItem::IsSpecial() const {
    const ResourceTemplate* resource = Find<ResourceTemplate>(item);
    return resource != nullptr && resource->isUnlimited;
}

bool CountedEntityItem::Equals(const CountedEntityItem& other) const {
    // With no template on the other side the answer is false even when both lack one, so such an
    // item does not equal itself.
    const ItemTemplate* theirs = other.Template();
    return theirs != nullptr && Id() == theirs->id;
}

}  // namespace Cobbleton::Items
