#pragma once

#include <memory>

#include "core/lifecycle/IFocusService.h"
#include "platform/base/Event.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

// Time spent with the application out of focus counts for timers: the seconds of every focus
// regain since the last update (added up) come off every running timer in the next update, ahead
// of TimerSystem, so a timer run out while away finishes in that same frame.
class TimerFocusSyncSystem final : public Systems::SimpleUpdateSystem<> {
public:
    explicit TimerFocusSyncSystem(std::shared_ptr<Kestrel::IFocusService> focusService);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void HandleFocusRegained(float seconds);

    std::shared_ptr<Kestrel::IFocusService> focusService_;
    Kestrel::EventSubscription subscription_{};
    bool subscribed_ = false;
    Kestrel::Ecs::Filter* filter_ = nullptr;
    Kestrel::Ecs::Stash<Timers::Timer>* timerStash_ = nullptr;
    Kestrel::Ecs::Stash<TimerRegainedFrame>* regainedStash_ = nullptr;
    float elapsedTime_ = 0;
};

}  // namespace Cobbleton::Ecs::Timers
