#pragma once

#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Units {

// One-frame, on an entity of its own: one tool stroke of `performer` with `tool` on the targets,
// in the order the perform system found them. The container systems that answer it run after the
// perform system in the same update.
struct PerformAction {
    Kestrel::Ecs::Entity performer;
    Kestrel::Ecs::Entity tool;
    std::vector<Kestrel::Ecs::Entity> targets;
};

}  // namespace Cobbleton::Units
