#pragma once

namespace Cobbleton::Units {

// Registers the player's component classes that templates name ("PlayerUnitProvider",
// "PlayerMenuWindowComponentProvider") and the action data that handlers name
// ("OverridePlayerSkinActionData").
void RegisterPlayerComponents();

}  // namespace Cobbleton::Units
