#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"
#include "world/actions/IAction.h"

namespace Cobbleton::Ecs::Actions {

// A handler entity's actions and the entity they act on (the owner).
struct ActionComponent {
    std::vector<std::shared_ptr<IAction>> actions;
    Kestrel::Ecs::Entity target;
};

}  // namespace Cobbleton::Ecs::Actions
