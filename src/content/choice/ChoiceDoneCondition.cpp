/*
 * Turns a data entry that names a choice object and an answer into a condition that is met once
 * that answer is given. The data loads its hint asynchronously and yields a specification, the
 * specification makes conditions, and a condition fills a tracker. The track system completes the
 * tracker when it meets a matching ChoiceDoneFrame. Progress lives in a ChoiceDoneConditionState,
 * which a condition shares with its clones and copies to and from its tracker.
 */
#include "content/choice/ChoiceDoneCondition.h"

#include <utility>

#include "buildings/components/BuildingComponents.h"
#include "content/choice/ChoiceObject.h"
#include "core/assets/IAssetLoader.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"
#include "world/actions/ActionDataTypes.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Content {

namespace {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

// Takes its arguments by value because the coroutine can be suspended at the await after
// CreateAsync has returned; references to the caller's locals would dangle by then.
BlueprintTask BuildSpecification(Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> load, std::string id,
                                 ChoiceOption option, Kestrel::Engine::LocalizedString hint, bool useHint) {
    auto sprite = co_await load;
    co_return std::make_shared<ChoiceDoneConditionSpecification>(
        std::move(id), option,
        std::make_shared<const Ecs::Conditions::HintData>(std::move(hint), useHint, std::move(sprite)));
}

}  // namespace

BlueprintTask ChoiceDoneConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                   Kestrel::CancellationToken token) const {
    const auto factory =
        instantiator ? instantiator->Instantiate<HintFactory>() : std::make_shared<HintFactory>(nullptr);
    // Without a hint nothing is loaded: an already finished task with a null sprite stands in, so
    // both cases go through the same coroutine.
    auto load = useHint ? factory->LoadHint(*this, std::move(token))
                        : Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    return BuildSpecification(std::move(load), model.Id(), choiceOption, hint, useHint);
}

void ChoiceDoneConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionWithHintData::ReadJson(reader);
    reader("model", model);
    // The number is read through an int seeded with the current option, then cast back to the
    // enum.
    int option = static_cast<int>(choiceOption);
    reader("choiceOption", option);
    choiceOption = static_cast<ChoiceOption>(option);
}

// A null state is replaced by a fresh one, so the other methods can dereference conditionState
// without a check.
ChoiceDoneCondition::ChoiceDoneCondition(std::string id, ChoiceOption option,
                                         std::shared_ptr<ChoiceDoneConditionState> state,
                                         std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      choiceObjectId(std::move(id)),
      choiceOption(option),
      conditionState(state ? std::move(state) : std::make_shared<ChoiceDoneConditionState>()) {}

std::shared_ptr<Ecs::Conditions::ICondition> ChoiceDoneCondition::Clone() const {
    // The clone gets the same state object, not a copy, so progress written through one is seen by
    // the other.
    return std::make_shared<ChoiceDoneCondition>(choiceObjectId, choiceOption, conditionState, HintData());
}

void ChoiceDoneCondition::ConfigureTrackerInternal(ChoiceDoneTracker& tracker) {
    tracker.choiceObjectId = choiceObjectId;
    tracker.choiceOption = choiceOption;
    // Carries earlier progress into the tracker. The answer itself is visible just while
    // ChoiceDoneFrame exists, so a condition completed before could not be completed again by
    // watching for it.
    tracker.isCompleted = conditionState->isCompleted;
}

bool ChoiceDoneCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                ChoiceDoneTracker& tracker) {
    // No world lookup is needed, as ProcessTrackerTarget has already recorded the match in the
    // tracker.
    return tracker.isCompleted;
}

std::shared_ptr<World::ConditionState> ChoiceDoneCondition::GetConditionState(ChoiceDoneTracker& tracker) {
    // Copies the flag back into the shared state before handing it out; otherwise the caller would
    // get the progress as it was when the tracker was configured.
    conditionState->isCompleted = tracker.isCompleted;
    return conditionState;
}

ChoiceDoneConditionSpecification::ChoiceDoneConditionSpecification(
    std::string id, ChoiceOption option, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), choiceObjectId(std::move(id)), choiceOption(option) {}

std::shared_ptr<Ecs::Conditions::ICondition> ChoiceDoneConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<ChoiceDoneConditionState> state) const {
    return std::make_shared<ChoiceDoneCondition>(choiceObjectId, choiceOption, std::move(state), hintData);
}

std::shared_ptr<Ecs::Conditions::ICondition> ChoiceDoneConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<ChoiceDoneCondition>(choiceObjectId, choiceOption,
                                                 std::make_shared<ChoiceDoneConditionState>(), hintData);
}

Kestrel::Ecs::FilterBuilder& ChoiceDoneConditionTrackSystem::BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) {
    // ChoiceDoneFrame is set by ChoiceObjectActionSystem and registered there as a one-frame
    // component, so this system has to run after that one and before the frame's cleanup to see
    // the answer.
    return builder.With<Buildings::ChoiceObjectComponent>().With<ChoiceDoneFrame>();
}

void ChoiceDoneConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity,
                                                          ChoiceDoneTracker& tracker, Kestrel::Ecs::Entity target) {
    if (!tracker.ShouldTrack()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    if (world.GetStash<Buildings::ChoiceObjectComponent>().Get(target).id != tracker.choiceObjectId) {
        return;
    }
    const ChoiceOption answered = world.GetStash<ChoiceDoneFrame>().Get(target).choiceOption;
    // A tracker waiting for Answer1 ignores an object answered with Answer2, while one waiting for
    // Any accepts both. A mismatch leaves isCompleted as it was, so a completed tracker is not
    // reset here.
    if (tracker.choiceOption == ChoiceOption::Any || tracker.choiceOption == answered) {
        tracker.isCompleted = true;
        Ecs::Extensions::SetDirty(trackerEntity);
    }
}

void RegisterChoiceKinds() {
    Ecs::Conditions::ConditionDataTypes::Register<ChoiceDoneConditionData>("ChoiceDoneConditionData");
    Ecs::Actions::ActionDataTypes::Register<RemoveObjectActionData>("RemoveObjectActionData");
}

}  // namespace Cobbleton::Content
