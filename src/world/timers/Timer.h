#pragma once

namespace Cobbleton::Ecs::Timers {

// A countdown on the entity that waits (seconds).
struct Timer {
    // Time left; zero or below once the timer has ended.
    float remainTime = 0;
    // The full duration.
    float time = 0;
};

}  // namespace Cobbleton::Ecs::Timers
