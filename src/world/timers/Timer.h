#pragma once

namespace Cobbleton::Ecs::Timers {

// A countdown on the entity that waits (seconds).
struct Timer {
    // Time left; zero or below once the timer has ended.
    float remainTime = 0;
    // The full duration.
    float time = 0;

    Timer() = default;
    // A timer of `value` seconds, full; 0 when the value is not positive.
    explicit Timer(float value) : remainTime(value > 0 ? value : 0), time(value > 0 ? value : 0) {}
    Timer(float remainTime, float time) : remainTime(remainTime), time(time) {}

    // 0 at the start, 1 or more at the end. A timer without duration counts as ended (1): 0 / 0
    // would hand NaN to the curves and positions that read the progress.
    float NormalizedTime() const { return time > 0 ? 1.0f - remainTime / time : 1.0f; }

    // A duration of 0 keeps the present duration; a remainder of 0 fills the timer.
    void Reset(float duration, float remainder) {
        if (duration != 0) {
            time = duration > 0 ? duration : 0;
        }
        if (remainder != 0) {
            remainTime = remainder > 0 ? remainder : 0;
        } else {
            remainTime = time;
        }
    }
};

}  // namespace Cobbleton::Ecs::Timers
