#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Quest {

// One world entity a hint points at.
struct WorldTarget {
    Kestrel::Ecs::Entity entity;

    friend bool operator==(const WorldTarget&, const WorldTarget&) = default;
};

}  // namespace Cobbleton::Quest
