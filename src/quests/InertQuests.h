/*
 * Lets callers subscribe to quest events and issue quest commands while no quest ever runs. The
 * queries give fixed answers, the commands other than the hint request do nothing, and the event
 * handler drops what it is asked to publish.
 */
#pragma once

#include <memory>
#include <string>

#include "quests/IQuestService.h"
#include "quests/QuestEventHandler.h"

namespace Cobbleton::Quest {

// Stand-ins until the quests are built: no quest chain, and events go nowhere.
class InertQuestService : public IQuestService {
public:
    Kestrel::Event<std::shared_ptr<QuestModel>>& OnInitialized() override { return initialized; }
    Kestrel::Event<std::shared_ptr<QuestModel>, bool>& OnQuestActivated() override { return questActivated; }
    Kestrel::Event<>& OnQuestFinished() override { return questFinished; }
    Kestrel::Event<>& OnHintRequested() override { return hintRequested; }
    Kestrel::Event<>& OnSaveRequested() override { return saveRequested; }
    // Stays false even after Initialize, which raises no event either.
    bool IsInitialized() const override { return false; }
    std::shared_ptr<QuestModel> CurrentQuest() const override { return nullptr; }
    void Initialize(const std::shared_ptr<QuestLocationInitialState>&, const std::string&) override {}
    // Fits the interface's rule that a quest neither current nor still to do counts as completed.
    bool IsQuestCompleted(const std::string&) const override { return true; }
    void CollectReward(const std::shared_ptr<QuestModel>&) override {}
    void CollectInstantReward(const std::shared_ptr<QuestModel>&) override {}
    // The one command with an effect: subscribers to OnHintRequested are still notified.
    void RequestHint() override { hintRequested.Raise(); }
    void Dispose() override {}

    // The accessors return references to these members, so they are valid only while the service
    // lives.
    Kestrel::Event<std::shared_ptr<QuestModel>> initialized;
    Kestrel::Event<std::shared_ptr<QuestModel>, bool> questActivated;
    Kestrel::Event<> questFinished;
    Kestrel::Event<> hintRequested;
    Kestrel::Event<> saveRequested;
};

class InertQuestEventHandler final : public QuestEventHandler {
protected:
    void Publish(const QuestEvent&) override {}
};

}  // namespace Cobbleton::Quest
