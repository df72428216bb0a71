#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "quests/records/QuestProgress.h"

namespace Cobbleton::Quest::Trackers {

// The tracker of one quest condition: listens to gameplay facts while tracking and keeps its
// progress in a record shared with the saved quest state (changed in place, never replaced).
class IProgressTracker {
public:
    virtual ~IProgressTracker() = default;

    // Raised whenever the tracker changed or re-examined its record.
    virtual Kestrel::EventSubscription AddOnUpdated(std::function<void()> handler) = 0;
    virtual void RemoveOnUpdated(Kestrel::EventSubscription subscription) = 0;
    // Raised when the tracker asks for the game to be saved now.
    virtual Kestrel::EventSubscription AddOnSaveRequested(std::function<void()> handler) = 0;
    virtual void RemoveOnSaveRequested(Kestrel::EventSubscription subscription) = 0;
    // "done/required", as "3/10".
    virtual std::string ProgressText() const = 0;
    virtual float NormalizedValue() const = 0;
    virtual bool IsFinished() const = 0;
    virtual const std::shared_ptr<Progress::QuestProgress>& Progress() const = 0;
    // True when tracking began now; false when finished or already tracking.
    virtual bool TryStartTracking() = 0;
    virtual void StopTracking() = 0;
};

}  // namespace Cobbleton::Quest::Trackers
