/*
 * Registers the condition data and the action data of this folder in a single call.
 */
#include "buildings/conditions/Registration.h"

#include "buildings/conditions/BuildObjectCondition.h"
#include "buildings/conditions/TransformObjectAction.h"

namespace Cobbleton::Buildings {

void RegisterBuildingKinds() {
    RegisterBuildObjectCondition();
    RegisterTransformObjectAction();
}

}  // namespace Cobbleton::Buildings
