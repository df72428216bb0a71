#pragma once

#include "world/conditions/DataTypeRegistry.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Ecs::Conditions {

// The reader of condition data: ConditionDataTypes::Register<SignalConditionData>("SignalConditionData").
using ConditionDataTypes = DataTypeRegistry<IConditionData>;

}  // namespace Cobbleton::Ecs::Conditions
