#pragma once

namespace Cobbleton::Combat {

// The enemies' scene component classes, once before the first scene loads.
void RegisterEnemyComponents();

}  // namespace Cobbleton::Combat
