#pragma once

#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Units {

// Steering of a unit: the direction it is steered in, its speed (copied from the stats) and
// whether it is being steered.
struct MovementComponent {
    Kestrel::Engine::Vector3 point{};
    float speed = 0;
    bool isMoving = false;
};

// Turning speed of a unit (copied from the stats).
struct RotationComponent {
    float speed = 0;
};

}  // namespace Cobbleton::Units
