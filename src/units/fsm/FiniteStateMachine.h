#pragma once

#include <memory>

namespace Cobbleton::Units {

class UnitFsmState;

// A unit's current state-machine state.
struct FiniteStateMachine {
    std::shared_ptr<UnitFsmState> state;
};

// The unit's state machine has yet to enter its first state.
struct ShouldInitializeFsmFlag {};

}  // namespace Cobbleton::Units
