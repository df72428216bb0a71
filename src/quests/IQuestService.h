#pragma once

#include <memory>
#include <string>

namespace Cobbleton::Quests {

// The runtime quest of one stage visit. Only what the analytics sender reads.
struct QuestModel {
    // The asset name of the quest's data.
    std::string dataId;
};

// The quest chain of the current stage. Only what the analytics sender reads.
class IQuestService {
public:
    virtual ~IQuestService() = default;
    // None when no quest is active.
    virtual std::shared_ptr<QuestModel> CurrentQuest() const = 0;
};

}  // namespace Cobbleton::Quests
