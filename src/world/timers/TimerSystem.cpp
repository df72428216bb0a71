/*
 * Runs the countdown of every timer that is neither paused nor finished. The filter picks the
 * entities, CountDown lowers each timer and marks those that end, and the finished flag then takes
 * them out of the filter until a restart or removal clears it.
 */
#include "world/timers/TimerSystem.h"

#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

namespace {
[[gnu::always_inline]] inline void CountDown(Kestrel::Ecs::Entity entity, Timer& timer, float deltaTime,
                                             Kestrel::Ecs::Stash<TimerFinishedFlag>& finished,
                                             Kestrel::Ecs::Stash<TimerFinishedFrame>& finishedFrame) {
    timer.remainTime -= deltaTime;
    // With 0.01 left and a delta of 0.016 the timer ends at -0.006. The lasting flag stops further
    // counting; the frame mark lets other systems react once.
    if (timer.remainTime <= 0) [[unlikely]] {
        finished.TryAdd(entity);
        finishedFrame.TryAdd(entity);
    }
}
}  // namespace

void TimerSystem::OnAwake() {
    // OnUpdate relies on filter and stash, which this class does not set itself, so keep the base
    // call.
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    finishedStash_ = &world.GetStash<TimerFinishedFlag>();
    finishedFrameStash_ = &world.GetStash<TimerFinishedFrame>();
    Extensions::RegisterOneFrameFilter<TimerStartedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
    Extensions::RegisterOneFrameFilter<TimerFinishedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
}

Kestrel::Ecs::FilterBuilder& TimerSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    // Without the finished exclusion, an ended timer would get a new TimerFinishedFrame on every
    // update.
    return builder.Without<TimerFinishedFlag>().Without<TimerPausedFlag>();
}

void TimerSystem::OnUpdate(float deltaTime) {
    if (filter->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::Stash<TimerFinishedFlag>& finished = *finishedStash_;
    Kestrel::Ecs::Stash<TimerFinishedFrame>& finishedFrame = *finishedFrameStash_;
    filter->ForEach(*stash,
                    [&finished, &finishedFrame, deltaTime](Kestrel::Ecs::Entity entity, Timer& timer) {
                        CountDown(entity, timer, deltaTime, finished, finishedFrame);
                    });
}

// Shares CountDown with OnUpdate, so both paths end a timer by the same rule.
void TimerSystem::Process(Kestrel::Ecs::Entity entity, Timers::Timer& timer, float deltaTime) {
    CountDown(entity, timer, deltaTime, *finishedStash_, *finishedFrameStash_);
}

}  // namespace Cobbleton::Ecs::Timers
