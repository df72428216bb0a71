#pragma once

#include <memory>
#include <string>

#include "quests/IQuestService.h"
#include "quests/QuestEventHandler.h"

namespace Cobbleton::Quest {

// Stand-ins until the quests are built: no quest chain, and events go nowhere.
class InertQuestService final : public IQuestService {
public:
    void Initialize(const std::shared_ptr<QuestLocationInitialState>&, const std::string&) override {}
    void Dispose() override {}
    std::shared_ptr<QuestModel> CurrentQuest() const override { return nullptr; }
    Kestrel::Event<>& OnQuestFinished() override { return questFinished; }
    Kestrel::Event<>& OnSaveRequested() override { return saveRequested; }
    void RequestHint() override {}

private:
    Kestrel::Event<> questFinished;
    Kestrel::Event<> saveRequested;
};

class InertQuestEventHandler final : public QuestEventHandler {
protected:
    void Publish(const QuestEvent&) override {}
};

}  // namespace Cobbleton::Quest
