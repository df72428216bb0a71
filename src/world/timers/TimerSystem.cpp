#include "world/timers/TimerSystem.h"

#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

void TimerSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    finishedStash_ = &world.GetStash<TimerFinishedFlag>();
    finishedFrameStash_ = &world.GetStash<TimerFinishedFrame>();
    Extensions::RegisterOneFrameFilter<TimerStartedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
    Extensions::RegisterOneFrameFilter<TimerFinishedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
}

Kestrel::Ecs::FilterBuilder& TimerSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.Without<TimerFinishedFlag>().Without<TimerPausedFlag>();
}

void TimerSystem::Process(Kestrel::Ecs::Entity entity, Timers::Timer& timer, float deltaTime) {
    timer.remainTime -= deltaTime;
    if (timer.remainTime <= 0) {
        finishedStash_->TryAdd(entity);
        finishedFrameStash_->TryAdd(entity);
    }
}

}  // namespace Cobbleton::Ecs::Timers
