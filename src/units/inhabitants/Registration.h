#pragma once

namespace Cobbleton::Units {

// Registers the inhabitant component classes that scene and template files name
// ("InhabitantProvider", "InhabitantCanvas", "InhabitantMessagePopup", "InhabitantHint") and the action data
// "AddInhabitantHomeActionData".
void RegisterInhabitantComponents();

}  // namespace Cobbleton::Units
