#pragma once

namespace Cobbleton::Ui {

// Registers the scene components of the game's windows (map, settings, teleport confirmation, choice,
// upgrade, inventory) and the list frame.
void RegisterScreenComponents();

}  // namespace Cobbleton::Ui
