#pragma once

namespace Cobbleton::Ecs::Timers {

// The timer does not count down.
struct TimerPausedFlag {};
// The timer has ended; it stays until the timer is restarted or removed.
struct TimerFinishedFlag {};
// One-frame (cleanup phase): the timer was started or restarted in this frame.
struct TimerStartedFrame {};
// One-frame (cleanup phase): the timer ended in this frame.
struct TimerFinishedFrame {};
// One-frame (cleanup phase): time spent away was taken off this timer in this frame.
struct TimerRegainedFrame {};

}  // namespace Cobbleton::Ecs::Timers
