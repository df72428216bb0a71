/*
 * Parses a list of model ids and meets a condition once a recorded set of finished ids contains
 * all of them. The data object creates a specification, which creates the conditions; a condition
 * hands its state pointer to its tracker, and the track system adds the id of each finished repair
 * to that state. Condition, clones and tracker share one state object, so a recorded id counts at
 * the next check with no copying back.
 */
#include "buildings/conditions/BuildObjectCondition.h"

#include <algorithm>

#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/json/Reader.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Buildings {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

BlueprintTask BuildObjectConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                    Kestrel::CancellationToken) const {
    // Nothing has to be loaded, so the task is already complete when returned, and the
    // instantiator and token go unused.
    return BlueprintTask::FromResult(std::make_shared<BuildObjectConditionSpecification>(
        models, std::make_shared<const Ecs::Conditions::HintData>(hint, false, nullptr)));
}

void BuildObjectConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("models", models);
}

// A null state is replaced by a new empty one, so later code can dereference conditionState
// without a check.
BuildObjectCondition::BuildObjectCondition(Required required, std::shared_ptr<BuildObjectConditionState> state,
                                           std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      required(std::move(required)),
      conditionState(state ? std::move(state) : std::make_shared<BuildObjectConditionState>()) {}

// The clone gets the same state pointer, not a copy: progress recorded through one counts for the
// other.
std::shared_ptr<Ecs::Conditions::ICondition> BuildObjectCondition::Clone() const {
    return std::make_shared<BuildObjectCondition>(required, conditionState, HintData());
}

void BuildObjectCondition::ConfigureTrackerInternal(BuildObjectConditionTracker& tracker) {
    tracker.state = conditionState;
}

bool BuildObjectCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                 BuildObjectConditionTracker& tracker) {
    // A tracker that has no state yet is judged by the condition's own. With ids a and b required
    // and only a recorded the answer is false; once b is added it is true. An empty list is met at
    // once.
    const BuildObjectConditionState& state = tracker.state ? *tracker.state : *conditionState;
    return std::all_of(required->begin(), required->end(), [&state](const std::string& id) { return state.Contains(id); });
}

std::shared_ptr<World::ConditionState> BuildObjectCondition::GetConditionState(BuildObjectConditionTracker&) {
    return conditionState;
}

BuildObjectConditionSpecification::BuildObjectConditionSpecification(
    const std::vector<std::string>& models, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)) {
    // Keeps the first occurrence of each id in data order: a, b, a becomes a, b.
    auto ids = std::make_shared<std::vector<std::string>>();
    for (const auto& id : models) {
        if (std::find(ids->begin(), ids->end(), id) == ids->end()) {
            ids->push_back(id);
        }
    }
    required = std::move(ids);
}

std::shared_ptr<Ecs::Conditions::ICondition> BuildObjectConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<BuildObjectConditionState> state) const {
    return std::make_shared<BuildObjectCondition>(required, std::move(state), hintData);
}

std::shared_ptr<Ecs::Conditions::ICondition> BuildObjectConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<BuildObjectCondition>(required, std::make_shared<BuildObjectConditionState>(), hintData);
}

Kestrel::Ecs::FilterBuilder& BuildObjectConditionTrackSystem::BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<RepairCompleteFrame>();
}

void BuildObjectConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity,
                                                           BuildObjectConditionTracker& tracker,
                                                           Kestrel::Ecs::Entity target) {
    if (!tracker.ShouldTrack() || !tracker.state) {
        return;
    }
    const std::string& id = World()->GetStash<RepairCompleteFrame>().Get(target).id;
    // An object restored as already repaired reports no id.
    tracker.state->Add(id.empty() ? BuildObjectConditionState::Id() : BuildObjectConditionState::Id(id));
    // The tracker entity is flagged after the id is in, so whoever reacts to the flag finds the
    // state already updated.
    Ecs::Extensions::SetDirty(trackerEntity);
}

void RegisterBuildObjectCondition() {
    Ecs::Conditions::ConditionDataTypes::Register<BuildObjectConditionData>(
        "Cobbleton.Ecs.Building.Conditions.BuildObjectConditionData");
}

}  // namespace Cobbleton::Buildings
