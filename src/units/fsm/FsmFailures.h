#pragma once

#include <exception>

#include "platform/ecs/Entity.h"

namespace Kestrel {
class DataAsset;
}

namespace Cobbleton::Units {

class UnitFsmState;

// Failures of state-machine assets on a unit (a decision or an action that threw, a machine
// without a state), logged once per unit, state and asset so that a broken graph does not flood
// the log every frame; other units keep running.
class FsmFailures {
public:
    // `asset` is the decision or action that threw; null for a machine without a state.
    static void Report(Kestrel::Ecs::Entity unit, const UnitFsmState* state, const Kestrel::DataAsset* asset,
                       std::exception_ptr error);
    static void Report(Kestrel::Ecs::Entity unit, const UnitFsmState& state, const Kestrel::DataAsset& asset,
                       std::exception_ptr error) {
        Report(unit, &state, &asset, std::move(error));
    }
};

}  // namespace Cobbleton::Units
