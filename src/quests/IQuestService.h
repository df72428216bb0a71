#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Quest {

// The quest chain of a location (data; its content comes with the quests).
struct QuestLocationInitialState {
    void ReadJson(const Kestrel::Json::Reader&) {}
};

// The runtime quest of one stage visit (least form: what the analytics sender reads).
struct QuestModel {
    // The asset name of the quest's data.
    std::string dataId;
};

// The location's quests: Initialize starts or resumes the chain; Dispose stores and ends it.
class IQuestService : public Kestrel::IDisposable {
public:
    virtual void Initialize(const std::shared_ptr<QuestLocationInitialState>& questState,
                            const std::string& locationId) = 0;
    // None when no quest is active.
    virtual std::shared_ptr<QuestModel> CurrentQuest() const = 0;
    // A quest of the current location completed.
    virtual Kestrel::Event<>& OnQuestFinished() = 0;
    // A quest's progress should be saved.
    virtual Kestrel::Event<>& OnSaveRequested() = 0;
    // The player asked for a hint (a tap on a hint balloon's icon).
    virtual void RequestHint() = 0;
};

}  // namespace Cobbleton::Quest
