/*
 * Collects the seconds reported by focus regains and takes them off the running timers in one go.
 * The event handler only adds to elapsedTime_; the timers change in OnUpdate.
 */
#include "world/timers/TimerFocusSyncSystem.h"

#include <utility>

#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

TimerFocusSyncSystem::TimerFocusSyncSystem(std::shared_ptr<Kestrel::IFocusService> focusService)
    : focusService_(std::move(focusService)) {}

void TimerFocusSyncSystem::OnAwake() {
    subscription_ =
        focusService_->OnFocusRegained().Add([this](float seconds) { HandleFocusRegained(seconds); });
    subscribed_ = true;
    Kestrel::Ecs::World& world = *World();
    // Paused and finished timers are left out, so time away does not touch them.
    filter_ =
        &world.Filter().With<Timers::Timer>().Without<TimerPausedFlag>().Without<TimerFinishedFlag>().Build();
    timerStash_ = &world.GetStash<Timers::Timer>();
    regainedStash_ = &world.GetStash<TimerRegainedFrame>();
    Extensions::RegisterOneFrameFilter<TimerRegainedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
}

void TimerFocusSyncSystem::HandleFocusRegained(float seconds) {
    elapsedTime_ += seconds;
}

void TimerFocusSyncSystem::OnUpdate(float) {
    if (elapsedTime_ <= 0) {
        return;
    }
    const float elapsed = elapsedTime_;
    filter_->ForEach(*timerStash_, [this, elapsed](Kestrel::Ecs::Entity entity, Timers::Timer& timer) {
        // Ending the timer is left to TimerSystem: with 5 seconds left and 8 away this gives -3,
        // which its countdown then flags.
        timer.remainTime -= elapsed;
        regainedStash_->TryAdd(entity);
    });
    // Cleared even when no timer matched, so a timer started later is not charged for this
    // absence.
    elapsedTime_ = 0;
}

void TimerFocusSyncSystem::Dispose() {
    if (subscribed_) {
        focusService_->OnFocusRegained().Remove(subscription_);
        subscribed_ = false;
    }
}

}  // namespace Cobbleton::Ecs::Timers
