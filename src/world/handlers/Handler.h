#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/actions/IAction.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Ecs::Handlers {

// A handler of a loaded template, built once per template (CreateHandlersAsync): its actions and
// its condition blueprints, in data order. A value.
struct Handler {
    std::string id;
    std::vector<std::shared_ptr<Actions::IAction>> actions;
    std::vector<std::shared_ptr<Conditions::IConditionSpecification>> conditions;

    // The same handler with one more action at the end (an owner kind's action built in code).
    Handler WithAction(std::shared_ptr<Actions::IAction> action) const {
        Handler copy = *this;
        copy.actions.push_back(std::move(action));
        return copy;
    }
};

}  // namespace Cobbleton::Ecs::Handlers
