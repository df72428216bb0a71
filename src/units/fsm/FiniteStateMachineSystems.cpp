/*
 * Prepares the shared action and decision assets once per world, then drives the machines each
 * update. An update has two passes: new machines enter their starting state, then unfrozen
 * machines are asked for a next state. Since the entering pass comes first, a new machine can
 * enter its first state and leave it again in the same update.
 */
#include "units/fsm/FiniteStateMachineSystems.h"

#include "app/models/IModelsRepository.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/fsm/FsmFailures.h"
#include "units/fsm/UnitFsmState.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

FiniteStateMachineInitializer::FiniteStateMachineInitializer(std::shared_ptr<App::IModelsRepository> models)
    : models_(std::move(models)) {}

void FiniteStateMachineInitializer::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    for (const auto& action : models_->GetAllUnitActions()) {
        action->Init(world);
    }
    for (const auto& decision : models_->GetAllUnitDecisions()) {
        decision->Init(world);
    }
}

void FiniteStateMachineSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ShouldInitializeFsmFlag>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    // The block flag is not excluded here, so a unit that is frozen from the start still enters
    // its first state; it just takes no transition.
    initialize_ = &world.Filter().With<FiniteStateMachine>().With<ShouldInitializeFsmFlag>().Build();
    update_ = &world.Filter().With<FiniteStateMachine>().Without<FiniteStateMachineBlockFlag>().Build();
    machines_ = &world.GetStash<FiniteStateMachine>();
}

void FiniteStateMachineSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    for (const Kestrel::Ecs::Entity entity : *initialize_) {
        const FiniteStateMachine* machine = machines_->TryGet(entity);
        if (!machine) {
            continue;
        }
        if (!machine->state) {
            FsmFailures::Report(entity, nullptr, nullptr, nullptr);
            continue;
        }
        // The state is held here, so an action that replaces the machine cannot free it mid-list.
        const std::shared_ptr<UnitFsmState> state = machine->state;
        state->OnEnter(world, entity);
    }
    std::shared_ptr<UnitFsmState> next;
    for (const Kestrel::Ecs::Entity entity : *update_) {
        FiniteStateMachine* machine = machines_->TryGet(entity);
        // The flag is tested again so that a unit frozen by an action earlier in this pass stays
        // put even if the filter still lists it.
        if (!machine || world.GetStash<FiniteStateMachineBlockFlag>().Has(entity)) {
            continue;
        }
        if (!machine->state) {
            FsmFailures::Report(entity, nullptr, nullptr, nullptr);
            continue;
        }
        const std::shared_ptr<UnitFsmState> current = machine->state;
        // A next state equal to the current one counts as no transition: going from A to A runs
        // neither OnExit nor OnEnter.
        if (!current->TryGetNextState(world, entity, deltaTime, next) || next == current) {
            continue;
        }
        current->OnExit(world, entity);
        // An exit action may have disposed the unit or taken its machine.
        if (FiniteStateMachine* still = machines_->TryGet(entity)) {
            // The new state is stored before its OnEnter, so enter actions that look at the
            // machine find the state being entered. For A to B the order is A's OnExit, store B,
            // B's OnEnter.
            still->state = next;
            next->OnEnter(world, entity);
        }
    }
    next.reset();
}

}  // namespace Cobbleton::Units
