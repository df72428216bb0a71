#include "items/components/CountedItems.h"

#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

const std::string& CountedEntityItem::Id() const {
    static const std::string none;
    Kestrel::Ecs::World* world = item.World();
    const ItemTemplate* itemTemplate =
        world != nullptr && world->IsAlive(item) ? world->GetStash<ItemTemplate>().TryGet(item) : nullptr;
    return itemTemplate != nullptr ? itemTemplate->id : none;
}

}  // namespace Cobbleton::Items
