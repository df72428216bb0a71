#pragma once

#include <memory>
#include <string>

#include "app/models/IObjectIdProvider.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// An item entity (with its ItemTemplate) and a count.
struct CountedEntityItem {
    Kestrel::Ecs::Entity item;
    int count = 0;

    // The id of the item's template; empty once the entity is gone.
    const std::string& Id() const;
};

// An item data model and a count.
struct CountedItem {
    std::shared_ptr<const App::IObjectIdProvider> item;
    int count = 0;
};

}  // namespace Cobbleton::Items
