#pragma once

#include "platform/engine/math/AnimationCurve.h"

namespace Cobbleton::Quest {

// How a hint flies the camera's tracker to its target: in `duration` seconds, or at `velocity`
// world units per second, eased along `moveCurve` over 0..1.
struct AnimationParams {
    bool useTime = false;
    float velocity = 1;
    float duration = 1;
    Kestrel::Engine::AnimationCurve moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace Cobbleton::Quest
