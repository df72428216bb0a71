#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "world/conditions/HintData.h"
#include "world/conditions/ICondition.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::Ecs::Conditions {

// A condition definition with its assets loaded, built once per template; Create builds a live
// condition for one placed object.
class IConditionSpecification {
public:
    virtual ~IConditionSpecification() = default;

    // uniqueId: the owning placed object's unique id; provider: that object's saved records.
    virtual std::shared_ptr<ICondition> Create(const std::string& uniqueId,
                                               const IConditionStateProvider& provider) const = 0;
};

// A blueprint whose conditions keep their progress in a record of TConditionState: Create
// builds the condition around the saved record of that class, or around a fresh one.
template <class TConditionState>
requires std::is_base_of_v<World::ConditionState, TConditionState>
class ConditionSpecification : public IConditionSpecification {
public:
    std::shared_ptr<ICondition> Create(const std::string& uniqueId,
                                       const IConditionStateProvider& provider) const override {
        std::shared_ptr<TConditionState> state;
        if (provider.TryGetValue(state)) {
            return CreateCondition(uniqueId, std::move(state));
        }
        return CreateCondition(uniqueId);
    }

protected:
    ConditionSpecification() = default;
    explicit ConditionSpecification(std::shared_ptr<const HintData> hint) : hintData(std::move(hint)) {}

    // A condition over a saved record.
    virtual std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId,
                                                        std::shared_ptr<TConditionState> state) const = 0;
    // A condition over a fresh record of the kind (with its "type").
    virtual std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId) const = 0;

    // May be empty.
    std::shared_ptr<const HintData> hintData;
};

}  // namespace Cobbleton::Ecs::Conditions
