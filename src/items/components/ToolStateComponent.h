#pragma once

#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Items {

// An owned tool: its id and zero-based level.
struct ToolStateComponent {
    std::string id;
    int level = 0;
    Kestrel::Ecs::Entity templateEntity;
};

}  // namespace Cobbleton::Items
