#pragma once

#include <string>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Items {
class ResourceDynamicPickupAnimator;
}

namespace Cobbleton::Buildings {

// A craft building (its presence marks one).
struct CraftBuildingComponent {
    std::string id;
};

// On a building's input or output zone: the building that owns it.
struct StorageOwner {
    Kestrel::Ecs::Entity entity;
};

// A transformer building and its zero-based level.
struct TransformerComponent {
    std::string id;
    Kestrel::Ecs::Entity storageInputEntity;
    int currentLevelIndex = 0;
    // Its resource pickup animator (handed to price balloons).
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> view;
};

}  // namespace Cobbleton::Buildings
