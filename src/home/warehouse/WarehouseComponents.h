#pragma once

#include <vector>

#include "items/components/CountedItems.h"
#include "items/records/ItemSourceType.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"

namespace Cobbleton::Home {

// On the warehouse's template entity: the capacity per resource of each level.
struct WarehouseTemplate {
    struct Level {
        std::vector<Items::CountedEntityItem> capacity;
    };
    std::vector<Level> levels;
};

// Marks the warehouse carriage's slot entity. Its capacity is the slot's ItemReceiver items.
struct WarehouseComponent {};

// One frame (cleanup): the warehouse was spawned in this frame.
struct WarehouseSpawnFrame {};

// On an entity of its own: move what fits of the sender's items into the player's storage.
struct WarehouseStoreRequest {
    // Has an ItemStorage and a WorldObjectComponent (a factory).
    Kestrel::Ecs::Entity entity;
    // Reported for the items that arrive.
    Items::ItemSourceType type = Items::ItemSourceType::CarriageFactory;
    // Shown when nothing fits.
    Kestrel::Engine::LocalizedString filledMessage;
};

// One frame (cleanup), on the sender: at least one transfer started.
struct WarehouseStoreFrame {};

// One frame, on an entity of its own: nothing of the sender's could be stored.
struct WarehouseStoreFailureFrame {
    Kestrel::Ecs::Entity sender;
};

}  // namespace Cobbleton::Home
