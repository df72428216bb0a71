#pragma once

#include <memory>
#include <vector>

#include "world/conditions/ICondition.h"

namespace Cobbleton::Ecs::Conditions {

// The live conditions of an entity (a handler, an inhabitant), in data order.
struct ConditionComponent {
    std::vector<std::shared_ptr<ICondition>> conditions;
};

// Every condition of the entity was met at the last evaluation.
struct ConditionsMetFlag {};

// The entity's met state changed this frame (one frame: removed in the cleanup phase).
struct ConditionsUpdatedFrame {};

}  // namespace Cobbleton::Ecs::Conditions
