#pragma once

#include <memory>
#include <string>

#include "app/models/BaseDataModel.h"
#include "app/models/ModelLink.h"
#include "platform/di/Inject.h"
#include "quests/IQuestService.h"
#include "quests/records/QuestCompleteConditionState.h"
#include "quests/state/IQuestDataStateRepository.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {


// "QuestCompleteConditionData": met once the quest (by its asset name) is completed.
class QuestCompleteConditionData final : public Ecs::Conditions::ConditionWithHintData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        Kestrel::CancellationToken token) const override;
    // The base's members and "quest" (the quest data's id).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<App::BaseDataModel> quest;
};

struct QuestCompleteTracker : Ecs::Conditions::IConditionTracker {
    std::string questId;
    bool isCompleted = false;
    // The id was found in no saved record: warned once.
    bool isUnknownReported = false;
};

class QuestCompleteCondition final : public Ecs::Conditions::BaseConditionWithTracker<QuestCompleteTracker> {
public:
    QuestCompleteCondition(std::string questId, std::shared_ptr<QuestCompleteConditionState> state,
                           std::shared_ptr<const Ecs::Conditions::HintData> hint);

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

    const std::string& QuestId() const { return questId; }
    const std::shared_ptr<QuestCompleteConditionState>& ConditionState() const { return conditionState; }

protected:
    void ConfigureTrackerInternal(QuestCompleteTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               QuestCompleteTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(QuestCompleteTracker& tracker) override;

private:
    std::string questId;
    std::shared_ptr<QuestCompleteConditionState> conditionState;
};

class QuestCompleteConditionSpecification final
    : public Ecs::Conditions::ConditionSpecification<QuestCompleteConditionState> {
public:
    QuestCompleteConditionSpecification(std::string questId,
                                        std::shared_ptr<const Ecs::Conditions::HintData> hint);

    const std::string& QuestId() const { return questId; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<QuestCompleteConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::string questId;
};

// Update, among the condition trackers: once the chain is initialized, each waiting tracker asks
// the quest service whether its quest is completed and marks its entity dirty when it became so.
// An id that is neither current nor still to do counts as completed; one that no saved record of
// any location holds is warned about once per tracker (likely a mistyped id).
class QuestCompleteConditionTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IQuestService>,
                                             Kestrel::Di::Optional<IQuestDataStateRepository>>;
    QuestCompleteConditionTrackSystem(std::shared_ptr<IQuestService> questService,
                                      std::shared_ptr<IQuestDataStateRepository> stateRepository);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool IsSaved(const std::string& questId) const;

    std::shared_ptr<IQuestService> questService;
    std::shared_ptr<IQuestDataStateRepository> stateRepository;
    Kestrel::Ecs::Filter* trackerFilter = nullptr;
    Kestrel::Ecs::Stash<QuestCompleteTracker>* trackerStash = nullptr;
};

// Registers the condition data by name.
void RegisterQuestCompleteCondition();

}  // namespace Cobbleton::Quest
