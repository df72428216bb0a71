/*
 * Searches a handler's saved records in order; the first non-null one that passes the type test
 * wins.
 */
#include "world/conditions/IConditionStateProvider.h"

namespace Cobbleton::Ecs::Conditions {

bool SimpleConditionStateProvider::TryFind(RecordTest test,
                                           std::shared_ptr<World::ConditionState>& state) const {
    if (conditionStates) {
        for (const auto& record : *conditionStates) {
            if (record && test(*record)) {
                state = record;
                return true;
            }
        }
    }
    // A miss clears the caller's pointer too.
    state.reset();
    return false;
}

}  // namespace Cobbleton::Ecs::Conditions
