#pragma once

namespace Cobbleton::Ui {

// Registers the scene components of the map, settings and teleport confirmation windows.
void RegisterScreenComponents();

}  // namespace Cobbleton::Ui
