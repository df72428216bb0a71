#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Ecs::Common {

// A curve-driven process timer: the time of step `tick` of `timeData.ticks` is the curve at
// tick / ticks times the modifier, unless `maxTime` is set.
struct ProcessorComponent {
    // Editor data.
    struct TimeData {
        float modifier = 1;
        // Over 0 to 1.
        Kestrel::Engine::AnimationCurve curve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        int ticks = 1;

        // "modifier", "curve", "ticks".
        static void DeclareFields(Kestrel::Engine::FieldList<TimeData>& fields);
    };

    float currentTime = 0;
    // 0: the time comes from the curve (MaxTime).
    float maxTime = 0;
    int tick = 0;
    TimeData timeData;

    // With no steps (ticks 0 or less) the curve is read at 0.
    float MaxTime() const;
    // currentTime over the process time, clamped to 0..1; a process of no time is complete (1).
    float Percent() const;
    bool IsComplete() const;
};

// Three curves, evaluated together.
struct TripleEase {
    Kestrel::Engine::AnimationCurve x;
    Kestrel::Engine::AnimationCurve y;
    Kestrel::Engine::AnimationCurve z;

    Kestrel::Engine::Vector3 Evaluate(float value) const {
        return {x.Evaluate(value), y.Evaluate(value), z.Evaluate(value)};
    }

    // "x", "y", "z".
    static void DeclareFields(Kestrel::Engine::FieldList<TripleEase>& fields);
};

// A curved motion of `length` with separate horizontal and vertical profiles.
struct CurvedAnimation {
    float length = 0;
    Kestrel::Engine::AnimationCurve xzCurve;
    Kestrel::Engine::AnimationCurve yCurve;

    // "length", "xzCurve", "yCurve".
    static void DeclareFields(Kestrel::Engine::FieldList<CurvedAnimation>& fields);
};

}  // namespace Cobbleton::Ecs::Common
