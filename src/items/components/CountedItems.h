#pragma once

#include <memory>
#include <string>

#include "app/models/IObjectIdProvider.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

// An item entity (with its ItemTemplate) and a count.
struct CountedEntityItem {
    Kestrel::Ecs::Entity item;
    int count = 0;

    // The id of the item's template; empty once the entity is gone.
    const std::string& Id() const {
        static const std::string none;
        Kestrel::Ecs::World* world = item.World();
        const ItemTemplate* itemTemplate =
            world != nullptr && world->IsAlive(item) ? world->GetStash<ItemTemplate>().TryGet(item) : nullptr;
        return itemTemplate != nullptr ? itemTemplate->id : none;
    }
};

// An item data model and a count.
struct CountedItem {
    std::shared_ptr<const App::IObjectIdProvider> item;
    int count = 0;
};

}  // namespace Cobbleton::Items
