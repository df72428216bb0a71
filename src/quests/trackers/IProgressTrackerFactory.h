#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "quests/trackers/IProgressTracker.h"

namespace Cobbleton::Quest::Conditions {
class IConditionData;
}

namespace Cobbleton::Quest::Trackers {

// Builds the tracker of a quest condition over its saved record (a fresh one when none is given);
// the tracker is not started.
class IProgressTrackerFactory {
public:
    virtual ~IProgressTrackerFactory() = default;
    virtual Kestrel::Task<std::shared_ptr<IProgressTracker>> Create(
        std::shared_ptr<const Conditions::IConditionData> conditionData,
        std::shared_ptr<Progress::QuestProgress> questProgress) = 0;
};

}  // namespace Cobbleton::Quest::Trackers
