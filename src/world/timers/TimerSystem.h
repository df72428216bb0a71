#pragma once

#include "world/systems/SimpleUpdateSystem.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

// Counts running timers down by the frame's delta; one that reaches 0 gets TimerFinishedFlag and
// TimerFinishedFrame. The remainder is not clamped: it may end below zero.
class TimerSystem final : public Systems::SimpleUpdateSystem<Timers::Timer> {
public:
    void OnAwake() override;
    // The standard loop with the countdown inlined: every running timer of the stage passes here.
    void OnUpdate(float deltaTime) override;

protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void Process(Kestrel::Ecs::Entity entity, Timers::Timer& timer, float deltaTime) override;

private:
    Kestrel::Ecs::Stash<TimerFinishedFlag>* finishedStash_ = nullptr;
    Kestrel::Ecs::Stash<TimerFinishedFrame>* finishedFrameStash_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Timers
