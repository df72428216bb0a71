#pragma once

#include "platform/engine/entities/ComponentProvider.h"
#include "units/fsm/FiniteStateMachine.h"

namespace Cobbleton::Units {

// Scene side of FiniteStateMachine ({"type": "FiniteStateMachineProvider", "fields": {"state":
// "STATE_ID"}}): a scene object that runs a machine from its state. Its first state is entered once
// the object's entity exists.
class FiniteStateMachineProvider final : public Kestrel::Ecs::ComponentProvider<FiniteStateMachine> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Units
