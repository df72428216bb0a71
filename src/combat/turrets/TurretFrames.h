#pragma once

namespace Cobbleton::Combat {

// One-frame: the player has just taken a turret seat.
struct PlayerTurretUsageFinishedFrame {};
// One-frame: the operator starts leaving the seat.
struct StartGetOutFromTurretFrame {};

}  // namespace Cobbleton::Combat
