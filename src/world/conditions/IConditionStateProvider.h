#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Ecs::Conditions {

// Where a blueprint finds the saved progress of the condition it builds.
class IConditionStateProvider {
public:
    virtual ~IConditionStateProvider() = default;

    // The saved record of class T (or derived from it), if there is one.
    template <class T>
    requires std::is_base_of_v<World::ConditionState, T>
    bool TryGetValue(std::shared_ptr<T>& state) const {
        std::shared_ptr<World::ConditionState> found;
        if (!TryFind(&IsOf<T>, found)) {
            state.reset();
            return false;
        }
        state = std::static_pointer_cast<T>(std::move(found));
        return true;
    }

protected:
    using RecordTest = bool (*)(const World::ConditionState&);

    // The first record that passes the test.
    virtual bool TryFind(RecordTest test, std::shared_ptr<World::ConditionState>& state) const = 0;

private:
    template <class T>
    static bool IsOf(const World::ConditionState& state) {
        return dynamic_cast<const T*>(&state) != nullptr;
    }
};

// The saved condition records of one handler (none when the handler has no saved entry). Every
// condition of one kind gets the first record of that kind.
struct SimpleConditionStateProvider final : IConditionStateProvider {
    SimpleConditionStateProvider() = default;
    explicit SimpleConditionStateProvider(std::vector<std::shared_ptr<World::ConditionState>> states)
        : conditionStates(std::move(states)) {}

    std::optional<std::vector<std::shared_ptr<World::ConditionState>>> conditionStates;

protected:
    bool TryFind(RecordTest test, std::shared_ptr<World::ConditionState>& state) const override;
};

}  // namespace Cobbleton::Ecs::Conditions
