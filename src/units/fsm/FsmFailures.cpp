/*
 * Turns a state-machine failure into one error line and remembers what has been logged for the
 * rest of the program's run.
 */
#include "units/fsm/FsmFailures.h"

#include <fmt/format.h>

#include <set>
#include <tuple>

#include "core/assets/DataAsset.h"
#include "platform/engine/Debug.h"
#include "units/fsm/UnitFsmState.h"

namespace Cobbleton::Units {
namespace {

// A null exception stands for the one failure that throws nothing, a machine without a state.
std::string Describe(std::exception_ptr error) {
    return error ? Kestrel::Engine::DescribeException(error) : std::string("the machine has no state");
}

}  // namespace

void FsmFailures::Report(Kestrel::Ecs::Entity unit, const UnitFsmState* state, const Kestrel::DataAsset* asset,
                         std::exception_ptr error) {
    // World ids are never reused, so keys of a gone world never match a new one.
    using Key = std::tuple<std::uint32_t, std::uint64_t, const void*, const void*>;
    static std::set<Key> reported;
    // The error text is not part of the key: a second, different exception from the same asset in
    // the same state on the same unit is dropped, while the same asset failing in another state is
    // logged again.
    if (!reported.emplace(unit.worldId, unit.Id().Value(), state, asset).second) {
        return;
    }
    Kestrel::Engine::Debug::LogError(fmt::format(
        "State machine of unit {}: state \"{}\", asset \"{}\": {}", unit.Id().Value(),
        state ? state->Name() : std::string(), asset ? asset->Name() : std::string(), Describe(error)));
}

}  // namespace Cobbleton::Units
