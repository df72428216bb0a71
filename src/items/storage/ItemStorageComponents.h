#pragma once

#include <vector>

#include "items/components/ItemStorage.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// This entity holds a storage on behalf of the world object `owner`.
struct ItemStorageZone {
    Kestrel::Ecs::Entity owner;
};

// The world object's storage lives on `storageZone` (maybe the object itself).
struct ItemStorageZoneOwner {
    Kestrel::Ecs::Entity storageZone;
};

}  // namespace Cobbleton::Items
