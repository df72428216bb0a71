#pragma once

namespace Cobbleton::Units {

// Marks the player's preview unit (the menu's mirror of the player): its mirrored equipment
// changes are not reported.
struct PlayerPreview {};

}  // namespace Cobbleton::Units
