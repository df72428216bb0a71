#pragma once

namespace Cobbleton::Units {

// Registers the unit component classes that scene and template files name ("UnitProvider",
// "UnitCanvasView").
void RegisterComponents();

}  // namespace Cobbleton::Units
