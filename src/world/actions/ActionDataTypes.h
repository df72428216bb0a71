#pragma once

#include "world/actions/IAction.h"
#include "world/conditions/DataTypeRegistry.h"

namespace Cobbleton::Ecs::Actions {

// The reader of action data: ActionDataTypes::Register<ShowMeActionData>("ShowMeActionData").
using ActionDataTypes = DataTypeRegistry<IActionData>;

// Registers the action data classes of the world foundation (idempotent).
void RegisterActionDataTypes();

}  // namespace Cobbleton::Ecs::Actions
