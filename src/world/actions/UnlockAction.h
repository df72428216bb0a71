#pragma once

#include "world/actions/IAction.h"

namespace Cobbleton::Ecs::Actions {

// Asks for its entity's unlock (UnlockRequest). Built in code by the owner kinds that start locked.
class UnlockAction final : public IAction {
public:
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override;
};

}  // namespace Cobbleton::Ecs::Actions
