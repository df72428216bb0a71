/*
 * Ties string names to the inhabitant component classes: three go directly into the global
 * ComponentRegistry, InhabitantHint goes through the RegisterComponent helper, and the action has
 * its own registering function. The strings are lookup keys, so renaming a class must leave them
 * as they are.
 */
#include "units/inhabitants/Registration.h"

#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "quests/hints/IPopupMessage.h"
#include "units/inhabitants/AddInhabitantHomeAction.h"
#include "units/inhabitants/Inhabitant.h"
#include "units/inhabitants/InhabitantCanvas.h"

namespace Cobbleton::Units {

void RegisterInhabitantComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<InhabitantProvider>("InhabitantProvider");
    registry.Register<InhabitantCanvas>("InhabitantCanvas");
    registry.Register<InhabitantMessagePopup>("InhabitantMessagePopup");
    Kestrel::Engine::RegisterComponent<InhabitantHint>("InhabitantHint");
    RegisterAddInhabitantHomeAction();
}

}  // namespace Cobbleton::Units
