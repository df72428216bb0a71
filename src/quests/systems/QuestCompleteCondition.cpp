/*
 * Implements a condition that is met once a given quest is completed, from its JSON data to the
 * system that checks it. The data builds a specification, the specification creates conditions,
 * and a condition copies its quest id and saved flag into a tracker component. The track system
 * sets the tracker's flag from the quest service and marks the entity dirty, and the condition
 * then copies the flag back into its state. That state object is shared, so the result outlives
 * the tracker.
 */
#include "quests/systems/QuestCompleteCondition.h"

#include "core/assets/IAssetLoader.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"
#include "quests/IQuestService.h"
#include "quests/records/QuestStateChunk.h"
#include "quests/state/IQuestDataStateRepository.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Quest {

namespace {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

// The parameters are taken by value because the coroutine may suspend at the await: its frame then
// owns the id and hint and does not depend on the condition data still existing.
BlueprintTask BuildBlueprint(Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> load, std::string questId,
                             Kestrel::Engine::LocalizedString hint, bool useHint) {
    auto sprite = co_await load;
    co_return std::make_shared<QuestCompleteConditionSpecification>(
        std::move(questId),
        std::make_shared<const Ecs::Conditions::HintData>(std::move(hint), useHint, std::move(sprite)));
}

}  // namespace

BlueprintTask QuestCompleteConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                      Kestrel::CancellationToken token) const {
    const auto factory =
        instantiator ? instantiator->Instantiate<HintFactory>() : std::make_shared<HintFactory>(nullptr);
    // Without a hint nothing is loaded: an already finished task with a null sprite lets both
    // cases go through the same coroutine.
    auto load = useHint ? factory->LoadHint(*this, std::move(token))
                        : Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    return BuildBlueprint(std::move(load), quest.Id(), hint, useHint);
}

void QuestCompleteConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionWithHintData::ReadJson(reader);
    reader("quest", quest);
}

QuestCompleteCondition::QuestCompleteCondition(std::string questId,
                                               std::shared_ptr<QuestCompleteConditionState> state,
                                               std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), questId(std::move(questId)), conditionState(std::move(state)) {}

std::shared_ptr<Ecs::Conditions::ICondition> QuestCompleteCondition::Clone() const {
    // The clone gets the same state object, not a copy, so completion recorded through one is seen
    // by the other.
    return std::make_shared<QuestCompleteCondition>(questId, conditionState, HintData());
}

void QuestCompleteCondition::ConfigureTrackerInternal(QuestCompleteTracker& tracker) {
    tracker.questId = questId;
    // Starts from the saved flag: a condition that was already met gives a completed tracker,
    // which the track system then skips.
    tracker.isCompleted = conditionState->isCompleted;
}

bool QuestCompleteCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                   QuestCompleteTracker& tracker) {
    return tracker.isCompleted;
}

std::shared_ptr<World::ConditionState> QuestCompleteCondition::GetConditionState(QuestCompleteTracker& tracker) {
    // Writes into the shared state object instead of creating a new one, so whoever holds that
    // state sees the change.
    conditionState->isCompleted = tracker.isCompleted;
    return conditionState;
}

QuestCompleteConditionSpecification::QuestCompleteConditionSpecification(
    std::string questId, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), questId(std::move(questId)) {}

// Continues from an existing state, so a condition met earlier stays met; the overload below
// starts with a fresh one.
std::shared_ptr<Ecs::Conditions::ICondition> QuestCompleteConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<QuestCompleteConditionState> state) const {
    return std::make_shared<QuestCompleteCondition>(questId, std::move(state), hintData);
}

std::shared_ptr<Ecs::Conditions::ICondition> QuestCompleteConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<QuestCompleteCondition>(questId, std::make_shared<QuestCompleteConditionState>(),
                                                    hintData);
}

QuestCompleteConditionTrackSystem::QuestCompleteConditionTrackSystem(
    std::shared_ptr<IQuestService> questService, std::shared_ptr<IQuestDataStateRepository> stateRepository)
    : questService(std::move(questService)), stateRepository(std::move(stateRepository)) {}

void QuestCompleteConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    trackerFilter = &world.Filter().With<QuestCompleteTracker>().Build();
    trackerStash = &world.GetStash<QuestCompleteTracker>();
}

void QuestCompleteConditionTrackSystem::OnUpdate(float) {
    // Before the service is initialized its answer cannot be relied on, and a wrong "completed"
    // would stick, since the flag is not checked again once set.
    if (trackerFilter->IsEmpty() || !questService->IsInitialized()) {
        return;
    }
    trackerFilter->ForEachHolding(*trackerStash, [this](Kestrel::Ecs::Entity entity, QuestCompleteTracker& tracker) {
        // Completion is one-way: a tracker that has reached it is skipped from then on, so it
        // marks its entity dirty at most once.
        if (!tracker.ShouldTrack() || tracker.isCompleted) {
            return;
        }
        tracker.isCompleted = questService->IsQuestCompleted(tracker.questId);
        if (!tracker.isCompleted) {
            return;
        }
        // Checked only after the service reported completion, because an unknown id also counts as
        // completed. The warning does not change the result.
        if (!tracker.isUnknownReported && !IsSaved(tracker.questId)) {
            tracker.isUnknownReported = true;
            Kestrel::Engine::Debug::LogWarning("Quest-complete condition waits for \"" + tracker.questId +
                                               "\", which no quest chain holds: counted as completed");
        }
        Ecs::Extensions::SetDirty(entity);
    });
}

bool QuestCompleteConditionTrackSystem::IsSaved(const std::string& questId) const {
    if (!stateRepository) {
        // With no repository the id cannot be checked, so it passes as saved and no warning is
        // logged. A repository with no chunk cached gives false instead.
        return true;
    }
    const auto* states = stateRepository->AllQuestStates();
    if (states == nullptr) {
        return false;
    }
    // Looks through all locations, since the awaited quest may belong to a different one; null
    // entries are skipped.
    for (const auto& [location, state] : *states) {
        if (state && state->HasQuest(questId)) {
            return true;
        }
    }
    return false;
}

void RegisterQuestCompleteCondition() {
    Ecs::Conditions::ConditionDataTypes::Register<QuestCompleteConditionData>("QuestCompleteConditionData");
}

}  // namespace Cobbleton::Quest
