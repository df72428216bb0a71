#pragma once

namespace Cobbleton::Units {

// Registers the player's component classes that templates name ("PlayerUnitProvider").
void RegisterPlayerComponents();

}  // namespace Cobbleton::Units
