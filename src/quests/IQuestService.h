#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"

namespace Cobbleton::Quest {

class QuestLocationInitialState;
class QuestModel;

// Runs the quest chain of the stage the player is in: one quest current at a time, in chain order.
// Initialize starts (or resumes) a location's chain and returns at once; Dispose stores and ends it.
class IQuestService : public Kestrel::IDisposable {
public:
    // With the current quest (none when the chain has none, or the stage no chain).
    virtual Kestrel::Event<std::shared_ptr<QuestModel>>& OnInitialized() = 0;
    // A quest became current; true while Initialize runs.
    virtual Kestrel::Event<std::shared_ptr<QuestModel>, bool>& OnQuestActivated() = 0;
    // The current quest's final reward was collected.
    virtual Kestrel::Event<>& OnQuestFinished() = 0;
    virtual Kestrel::Event<>& OnHintRequested() = 0;
    // A quest's progress should be saved now.
    virtual Kestrel::Event<>& OnSaveRequested() = 0;
    virtual bool IsInitialized() const = 0;
    // None when no quest is current.
    virtual std::shared_ptr<QuestModel> CurrentQuest() const = 0;
    virtual void Initialize(const std::shared_ptr<QuestLocationInitialState>& questState,
                            const std::string& locationId) = 0;
    // True as well for a quest neither current nor still to do (done before this visit).
    virtual bool IsQuestCompleted(const std::string& questId) const = 0;
    // Pays the final reward and finishes the quest.
    virtual void CollectReward(const std::shared_ptr<QuestModel>& quest) = 0;
    virtual void CollectInstantReward(const std::shared_ptr<QuestModel>& quest) = 0;
    virtual void RequestHint() = 0;
};

}  // namespace Cobbleton::Quest
