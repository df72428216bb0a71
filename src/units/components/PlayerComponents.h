#pragma once

#include "units/movement/MovementComponents.h"

namespace Cobbleton::Units {

// Present on the player unit.
struct PlayerUnitStateComponent {};

}  // namespace Cobbleton::Units
