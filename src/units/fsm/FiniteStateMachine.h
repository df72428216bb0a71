#pragma once

#include <memory>


namespace Cobbleton::Units {

class UnitFsmState;

// A unit's current state-machine state.
struct FiniteStateMachine {
    std::shared_ptr<UnitFsmState> state;
};

// The unit's state machine has yet to enter its first state (one frame, cleanup phase).
struct ShouldInitializeFsmFlag {};

// The machine is frozen: it keeps its state and evaluates no transition (death, passive enemies,
// comics).
struct FiniteStateMachineBlockFlag {};

}  // namespace Cobbleton::Units
