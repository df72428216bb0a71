#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// On a slowed unit: the time left, its stacks and their summed strength (a fraction).
struct ActionSlowEffect {
    float remainTime = 0;
    int stackCount = 0;
    float slowPercentage = 0;
};

// On a blast entity: the unit at its centre.
struct AreaHitEffect {
    Kestrel::Ecs::Entity mainTarget;
};

}  // namespace Cobbleton::Combat
