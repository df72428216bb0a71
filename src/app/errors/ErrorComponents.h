#pragma once

namespace Cobbleton::App {

// Registers GameSubSystems and ConnectionErrorWindow, the scene components of the error flow, with
// the engine; once at start-up, before any scene loads.
void RegisterErrorComponents();

}  // namespace Cobbleton::App
