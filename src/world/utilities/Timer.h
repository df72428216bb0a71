#pragma once

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

// The gameplay layer's small scene behaviours. This tick Timer is not the ECS countdown Timer of
// world/timers.
namespace Cobbleton::Gameplay::Common {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual Kestrel::Event<>& OnTick() = 0;
};

// Raises OnTick at once on Play, then every `tick` seconds of scaled game time (so not at all
// while the time scale is 0) until Stop. Play on a running timer restarts the rhythm with an
// immediate tick. Destroying the timer stops it, so no tick reaches a destroyed object.
class Timer final : public Kestrel::Engine::Component, public ITimer {
public:
    Timer();
    explicit Timer(float tick);
    ~Timer() override;

    Kestrel::Event<>& OnTick() override { return onTick; }

    void Play();
    void Stop();

    // Seconds between ticks.
    float tick = 0;

    Kestrel::ReloadableCancellationTokenSource& TokenSource();

    // "tick".
    static void DeclareFields(Kestrel::Engine::FieldList<Timer>& fields);

private:
    void OnDestroy() override;
    Kestrel::Task<> Tick(Kestrel::CancellationToken token);

    Kestrel::ReloadableCancellationTokenSource tokenSource;
    Kestrel::Event<> onTick;
};

}  // namespace Cobbleton::Gameplay::Common
