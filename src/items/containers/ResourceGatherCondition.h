/*
 * Counts gathered items towards a required amount and carries the count between a live tracker and
 * a saved state. The tracker is seeded from the state, compared with the requirement, and copied
 * back when the state is asked for.
 */
#pragma once

#include <memory>

#include "items/components/CountedItems.h"
#include "items/records/ResourceGatherConditionState.h"
#include "world/conditions/BaseConditionWithTracker.h"

namespace Cobbleton::Items {

// Least form: the amount gathered so far, in the tracker.
struct ResourceGatherTracker : Ecs::Conditions::IConditionTracker {
    int gathered = 0;
};

// Met once `required`'s count of its item has been gathered.
class ResourceGatherCondition final
    : public Ecs::Conditions::BaseConditionWithTracker<ResourceGatherTracker> {
public:
    // The state must not be null, because it is read and written without a check.
    ResourceGatherCondition(CountedEntityItem required, std::shared_ptr<ResourceGatherConditionState> state,
                            std::shared_ptr<const Ecs::Conditions::HintData> hint)
        : BaseConditionWithTracker(std::move(hint)), required(required), conditionState(std::move(state)) {}

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        // The clone shares the state object with the original instead of copying it.
        return std::make_shared<ResourceGatherCondition>(required, conditionState, HintData());
    }

    const CountedEntityItem& Required() const { return required; }

protected:
    void ConfigureTrackerInternal(ResourceGatherTracker& tracker) override {
        tracker.gathered = conditionState->gathered;
    }
    bool IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                               ResourceGatherTracker& tracker) override {
        // Reaching the count is enough: with 5 required, 4 is not met and 5 is.
        return tracker.gathered >= required.count;
    }
    std::shared_ptr<World::ConditionState> GetConditionState(ResourceGatherTracker& tracker) override {
        // Until this copy runs, progress made in the tracker is absent from the state.
        conditionState->gathered = tracker.gathered;
        return conditionState;
    }

private:
    CountedEntityItem required;
    std::shared_ptr<ResourceGatherConditionState> conditionState;
};

}  // namespace Cobbleton::Items
