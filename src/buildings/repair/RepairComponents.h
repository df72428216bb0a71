#pragma once

#include "buildings/repair/RepairCompleteFrame.h"

namespace Cobbleton::Buildings {

// The entity is broken: it waits for its repair or is being repaired (seconds). The owner writes
// both before it adds RepairRequest; the live remainder is then the entity's Timer.
struct BrokenObjectComponent {
    // How long the countdown runs when it starts; 0 runs the whole total.
    float remainTime = 0;
    // The full duration, for progress (0 when the owner has none of its own).
    float totalTime = 0;
};

// Starts (or restarts, from the component's values) the countdown of a broken entity.
struct RepairRequest {};

// One frame (cleanup): the countdown of this entity started in this frame.
struct RepairStartFrame {};

}  // namespace Cobbleton::Buildings
