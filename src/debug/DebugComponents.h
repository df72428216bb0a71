#pragma once

namespace Cobbleton::Cheats {

// Registers the debug panel's scene component classes under their class names.
void RegisterDebugComponents();

}  // namespace Cobbleton::Cheats
