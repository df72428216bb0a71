#pragma once

#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Quest {

// A unit stepped onto another tile.
struct ChangeTileEvent {
    Kestrel::Ecs::Entity entity;
    std::string tileId;
};

}  // namespace Cobbleton::Quest
