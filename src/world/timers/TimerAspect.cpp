/*
 * Changes an entity's timer by writing to its component stashes, and works out a start date for
 * saving. Starting and restarting share RestartInternal, which puts the entity back within
 * TimerSystem's reach; pausing only sets a flag that the counting systems filter on.
 */
#include "world/timers/TimerAspect.h"

#include "platform/engine/FrameLoop.h"

namespace Cobbleton::Ecs::Timers {

void TimerAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    timerStash = &world.GetStash<Timers::Timer>();
    timerPausedStash = &world.GetStash<TimerPausedFlag>();
    timerFinishedStash = &world.GetStash<TimerFinishedFlag>();
}

void TimerAspect::StartTimer(float duration) {
    timerStash->Set(entity, Timers::Timer(duration));
    RestartInternal();
}

void TimerAspect::Restart(float duration, float remainder) {
    // With 3 of 10 seconds left, Restart(0, 0) refills to 10, while Restart(0, 4) leaves 4 of 10.
    timerStash->TryAdd(entity).Reset(duration, remainder);
    RestartInternal();
}

void TimerAspect::RestartInternal() {
    // TimerSystem skips entities with this flag, so a restarted timer would never count down if it
    // stayed.
    timerFinishedStash->Remove(entity);
    entity.World()->GetStash<TimerStartedFrame>().TryAdd(entity);
}

void TimerAspect::Pause() {
    timerPausedStash->TryAdd(entity);
}

void TimerAspect::Unpause() {
    timerPausedStash->Remove(entity);
}

void TimerAspect::Remove() {
    timerStash->Remove(entity);
    timerPausedStash->Remove(entity);
    timerFinishedStash->Remove(entity);
}

void TimerSerializationAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    timerStash = &world.GetStash<Timers::Timer>();
}

std::chrono::system_clock::time_point TimerSerializationAspect::GetStartTimeDate() const {
    const Timers::Timer* timer = timerStash->TryGet(entity);
    if (timer == nullptr) {
        return std::chrono::system_clock::time_point{};
    }
    const Kestrel::Engine::FrameLoop* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    const auto now = loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now();
    const double elapsed = static_cast<double>(timer->time) - static_cast<double>(timer->remainTime);
    // With a time of 10 and 4 left, 6 seconds have run, so the start lies 6 seconds before now.
    return now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                     std::chrono::duration<double>(elapsed));
}

}  // namespace Cobbleton::Ecs::Timers
