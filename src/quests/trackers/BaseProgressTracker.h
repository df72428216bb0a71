#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/base/Exceptions.h"
#include "quests/trackers/IProgressTracker.h"

namespace Cobbleton::Cheats {
class TrackerDebug;
}

namespace Cobbleton::Quest::Trackers {

// The shared part of every tracker over its record class T.
template <class T>
class BaseProgressTracker : public IProgressTracker {
public:
    Kestrel::EventSubscription AddOnUpdated(std::function<void()> handler) override {
        return onUpdated.Add(std::move(handler));
    }
    void RemoveOnUpdated(Kestrel::EventSubscription subscription) override { onUpdated.Remove(subscription); }
    Kestrel::EventSubscription AddOnSaveRequested(std::function<void()> handler) override {
        return onSaveRequested.Add(std::move(handler));
    }
    void RemoveOnSaveRequested(Kestrel::EventSubscription subscription) override {
        onSaveRequested.Remove(subscription);
    }

    std::string ProgressText() const override {
        return std::to_string(ProgressInternal()) + "/" + std::to_string(TotalInternal());
    }
    // done / required; a kind that requires nothing is complete, never 0 / 0.
    float NormalizedValue() const override {
        const int total = TotalInternal();
        return total <= 0 ? 1.0f : static_cast<float>(ProgressInternal()) / static_cast<float>(total);
    }
    const std::shared_ptr<Progress::QuestProgress>& Progress() const override { return progress; }

    bool TryStartTracking() override {
        if (IsFinished() || isTracking)
            return false;
        InitializeTracking();
        // Only now: a tracker finished inside its initialization stays tracking (and subscribed)
        // until it is stopped.
        isTracking = true;
        return true;
    }

    void StopTracking() override {
        if (!isTracking)
            return;
        StopTrackingInternal();
        isTracking = false;
    }

    bool IsTracking() const { return isTracking; }

protected:
    // The console's complete-quest command finishes a tracker through it.
    friend class Cheats::TrackerDebug;

    // A record of another class than T fails with an invalid cast.
    explicit BaseProgressTracker(std::shared_ptr<Progress::QuestProgress> record)
        : progress(std::move(record)), questProgress(std::dynamic_pointer_cast<T>(progress)) {
        if (!questProgress) {
            throw Kestrel::InvalidCastException(std::string("Unable to cast ") +
                                                (progress ? typeid(*progress).name() : "null") + " to " +
                                                typeid(T).name());
        }
    }

    T& QuestProgress() const { return *questProgress; }

    virtual int ProgressInternal() const = 0;
    virtual int TotalInternal() const = 0;
    virtual void StopTrackingInternal() = 0;
    virtual void InitializeTracking() = 0;

    void Update() {
        onUpdated.Raise();
        if (IsFinished() && isTracking) {
            StopTrackingInternal();
            isTracking = false;
        }
    }

    void ForceSave() { onSaveRequested.Raise(); }

private:
    Kestrel::Event<> onUpdated;
    Kestrel::Event<> onSaveRequested;
    bool isTracking = false;
    const std::shared_ptr<Progress::QuestProgress> progress;
    const std::shared_ptr<T> questProgress;
};

}  // namespace Cobbleton::Quest::Trackers
