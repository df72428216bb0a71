/*
 * Makes the scene component and the action data classes known by name, so that scene and action
 * records can refer to them.
 */
#include "world/actions/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ShowMe.h"

namespace Cobbleton::Ecs::Actions {

void RegisterComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<ShowMeComponentProvider>("ShowMeComponentProvider");
    RegisterActionDataTypes();
}

}  // namespace Cobbleton::Ecs::Actions
