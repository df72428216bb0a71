/*
 * Maps the data field "state" onto the machine component and puts that component on the entity.
 */
#include "units/fsm/FiniteStateMachineProvider.h"

#include "core/assets/DataAssetFields.h"
#include "units/fsm/UnitFsmState.h"

namespace Cobbleton::Units {

void FiniteStateMachine::DeclareFields(Kestrel::Engine::FieldList<FiniteStateMachine>& fields) {
    fields.Add("state", &FiniteStateMachine::state);
}

void FiniteStateMachineProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    world.GetStash<FiniteStateMachine>().Set(entity, GetData());
    // Without this flag the entity misses the system's initialize filter, and its starting state
    // would never get its OnEnter call.
    world.GetStash<ShouldInitializeFsmFlag>().Set(entity, {});
}

}  // namespace Cobbleton::Units
