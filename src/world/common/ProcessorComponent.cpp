/*
 * Works out how long a process step lasts and how far it has come, and declares the editor fields
 * of the timer and curve types. Percent and IsComplete both prefer a nonzero maxTime and otherwise
 * evaluate the curve on each call.
 */
#include "world/common/ProcessorComponent.h"

#include <algorithm>

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Common {

float ProcessorComponent::MaxTime() const {
    // Cast before dividing, as integer division would give 0 for tick 1 of 4 instead of 0.25. On a
    // linear 0..1 curve with modifier 8 that step lasts 2.
    const float at =
        timeData.ticks > 0 ? static_cast<float>(tick) / static_cast<float>(timeData.ticks) : 0.0f;
    return timeData.curve.Evaluate(at) * timeData.modifier;
}

float ProcessorComponent::Percent() const {
    const float total = maxTime != 0 ? maxTime : MaxTime();
    // The negated test also catches NaN.
    if (!(total > 0)) {
        return 1;
    }
    return std::clamp(currentTime / total, 0.0f, 1.0f);
}

bool ProcessorComponent::IsComplete() const {
    return currentTime >= (maxTime != 0 ? maxTime : MaxTime());
}

void ProcessorComponent::TimeData::DeclareFields(Kestrel::Engine::FieldList<TimeData>& fields) {
    fields.Add("modifier", &TimeData::modifier).Add("curve", &TimeData::curve).Add("ticks", &TimeData::ticks);
}

void TripleEase::DeclareFields(Kestrel::Engine::FieldList<TripleEase>& fields) {
    fields.Add("x", &TripleEase::x).Add("y", &TripleEase::y).Add("z", &TripleEase::z);
}

void CurvedAnimation::DeclareFields(Kestrel::Engine::FieldList<CurvedAnimation>& fields) {
    fields.Add("length", &CurvedAnimation::length)
        .Add("xzCurve", &CurvedAnimation::xzCurve)
        .Add("yCurve", &CurvedAnimation::yCurve);
}

}  // namespace Cobbleton::Ecs::Common
