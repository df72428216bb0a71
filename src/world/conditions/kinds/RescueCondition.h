/*
 * Carries a rescue goal from authored JSON to a running check. The data object asynchronously
 * yields a specification, which makes conditions; these configure and judge trackers held on
 * entities, while the update system feeds the trackers without knowing the conditions. One const
 * requirement list is shared by a specification, its conditions and their clones, so none of them
 * can change it for the others. Progress is kept apart from it, in the tracker and the condition
 * state.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "units/components/InhabitantComponents.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/records/RescueConditionState.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {

// "InhabitantSavedConditionData": met once enough inhabitants of each listed model were rescued.
class InhabitantSavedConditionData final : public ConditionWithHintData {
public:
    struct Count {
        void ReadJson(const Kestrel::Json::Reader& reader);

        // The inhabitant data model's id.
        std::string model;
        // Rescues needed; 0 is met from the start.
        int count = 0;
    };

    Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        Kestrel::CancellationToken token) const override;
    // The base's members and "inhabitants": [{"model", "count"}] (a negative count reads as 0).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // An empty list gives a condition that is met at once.
    std::vector<Count> inhabitants;
};

// One counter per requirement, with the count reached.
struct RescueTracker : IConditionTracker {
    std::vector<World::InhabitantCount> counters;
};

// On an inhabitant whose rescue has been counted.
struct RescueTrackedFlag {};

// Judges a tracker against the shared requirements and moves progress between the tracker and the
// saved state. Both pointers are dereferenced without a check, so neither may be null.
class RescueCondition final : public BaseConditionWithTracker<RescueTracker> {
public:
    RescueCondition(std::shared_ptr<const std::vector<World::InhabitantCount>> inhabitantsCounters,
                    std::shared_ptr<World::RescueConditionState> state,
                    std::shared_ptr<const Conditions::HintData> hint);

    std::shared_ptr<ICondition> Clone() const override;

protected:
    // Replaces whatever counters the tracker held, taking saved counts where there are any.
    void ConfigureTrackerInternal(RescueTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               RescueTracker& tracker) override;
    // Writes the tracker's counts into the state before returning it, so a call changes
    // conditionState.
    std::shared_ptr<World::ConditionState> GetConditionState(RescueTracker& tracker) override;

private:
    std::shared_ptr<const std::vector<World::InhabitantCount>> inhabitantsCounters;
    // Shared with clones; it lags behind the tracker until GetConditionState runs.
    std::shared_ptr<World::RescueConditionState> conditionState;
};

// Reusable source of conditions: creating one leaves the specification unchanged, so it can be
// called repeatedly.
class RescueConditionSpecification final : public ConditionSpecification<World::RescueConditionState> {
public:
    RescueConditionSpecification(std::vector<World::InhabitantCount> counters,
                                 std::shared_ptr<const Conditions::HintData> hint);

    const std::vector<World::InhabitantCount>& Counters() const { return *inhabitantsCounters; }

protected:
    // Resumes from the given state, which the condition then holds and updates in place.
    std::shared_ptr<ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<World::RescueConditionState> state) const override;
    // Gives each condition a new, empty state, so progress is not shared between calls.
    std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::shared_ptr<const std::vector<World::InhabitantCount>> inhabitantsCounters;
};

// Update, among the condition trackers: each rescued inhabitant counts once for every tracking
// rescue condition that names its model.
class RescueTrackerSystem final
    : public Systems::SimpleUpdateSystem<Units::InhabitantPerformedComponent, Units::InhabitantComponent> {
public:
    void OnAwake() override;

protected:
    // Narrows the inhabitants to those without RescueTrackedFlag.
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Process(Kestrel::Ecs::Entity entity, Units::InhabitantPerformedComponent& performed,
                 Units::InhabitantComponent& inhabitant, float deltaTime) override;

private:
    Kestrel::Ecs::Filter* rescueTrackerFilter = nullptr;
    Kestrel::Ecs::Stash<RescueTracker>* rescueTrackerStash = nullptr;
    // Marks inhabitants, not trackers: one flag covers all rescue conditions at once.
    Kestrel::Ecs::Stash<RescueTrackedFlag>* rescueTrackedStash = nullptr;
};

}  // namespace Cobbleton::Ecs::Conditions
