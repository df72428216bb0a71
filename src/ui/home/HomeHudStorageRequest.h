#pragma once

#include <vector>

#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Ui {

// On an entity of its own: the home HUD flies these items from `entity` to its counters.
struct HomeHudStorageRequest {
    Kestrel::Ecs::Entity entity;
    std::vector<Items::CountedEntityItem> items;
};

}  // namespace Cobbleton::Ui
