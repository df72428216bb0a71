#pragma once

namespace Cobbleton::Ecs::Actions {

// Registers the actions' scene component (ShowMeComponentProvider) with the engine and their data
// classes (ShowMeActionData) with the action data reader; once at start-up, before any scene loads.
void RegisterComponents();

}  // namespace Cobbleton::Ecs::Actions
