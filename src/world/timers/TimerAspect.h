#pragma once

#include <chrono>

#include "platform/ecs/Stash.h"
#include "platform/ecs/World.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Ecs::Timers {

// The timer of one entity: start, restart, pause and remove it
// (world.GetAspectFactory<TimerAspect>().Get(entity)).
struct TimerAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<Timers::Timer>* timerStash = nullptr;
    Kestrel::Ecs::Stash<TimerPausedFlag>* timerPausedStash = nullptr;
    Kestrel::Ecs::Stash<TimerFinishedFlag>* timerFinishedStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    bool HasTimer() const { return timerStash->Has(entity); }
    bool IsPaused() const { return timerPausedStash->Has(entity); }
    bool IsFinished() const { return timerFinishedStash->Has(entity); }
    // Throws when the entity has no timer.
    Timers::Timer& Timer() const { return timerStash->Get(entity); }
    float NormalizedTime() const { return Timer().NormalizedTime(); }

    // A new timer of `duration` (0 when not positive), running from this frame.
    void StartTimer(float duration);
    // Resets the entity's timer (a zero one is added when it has none) and runs it again.
    void Restart(float duration, float remainder);
    void Pause();
    void Unpause();
    // Takes the timer and its flags off the entity.
    void Remove();

private:
    void RestartInternal();
};

// What a saved record needs of an entity's timer.
struct TimerSerializationAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Stash<Timers::Timer>* timerStash = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    bool HasTimer() const { return timerStash->Has(entity); }
    // When the timer started, on the time service's UTC clock: now minus the time run so far.
    // The Unix epoch when the entity has no timer.
    std::chrono::system_clock::time_point GetStartTimeDate() const;
};

}  // namespace Cobbleton::Ecs::Timers
