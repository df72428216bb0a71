#pragma once

namespace Cobbleton::Units {

// The scene classes of the player's levels ("PlayerLevelingViewProvider").
void RegisterLevelingComponents();

}  // namespace Cobbleton::Units
