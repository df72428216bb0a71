#pragma once

#include <cstdint>

namespace Cobbleton::Home {

// What keeps the player from travelling home from an exploration stage.
enum class HomeLocationTransitionLockType : std::int32_t {
    MissingPlayer = 0,
    Condition = 1,
    BattleState = 2,
    Chased = 3,
    Interaction = 4,
    Turret = 5,
};

}  // namespace Cobbleton::Home
