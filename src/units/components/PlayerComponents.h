#pragma once

#include <string>

#include "platform/ecs/Entity.h"
#include "units/movement/MovementComponents.h"

namespace Cobbleton::Units {

// The player unit's saved-state id, its level index and its model's template entity.
struct PlayerUnitStateComponent {
    std::string id;
    int level = 0;
    Kestrel::Ecs::Entity template_;
};

}  // namespace Cobbleton::Units
