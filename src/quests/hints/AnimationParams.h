#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Quest {

// How a hint flies the camera's tracker to its target: in `duration` seconds, or at `velocity`
// world units per second, eased along `moveCurve` over 0..1.
struct AnimationParams {
    // "useTime", "velocity", "duration", "moveCurve" ([{"time", "value", ...}]).
    void ReadJson(const Kestrel::Json::Reader& reader);

    bool ShouldUseTime() const { return useTime; }

    bool useTime = false;
    float velocity = 10;
    float duration = 0.5f;
    Kestrel::Engine::AnimationCurve moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace Cobbleton::Quest
