/*
 * Carries two flight values from JSON to a flight component: ReadJson fills the record and ApplyTo
 * copies it over.
 */
#pragma once

#include "platform/json/Reader.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Cobbleton::Ui {

// A HUD flight's "animationFollowComponent" record: {"duration", "splineAngleDispersion"}.
struct FlightRecord {
    float duration = 0;
    float splineAngleDispersion = 0;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("duration", duration);
        reader("splineAngleDispersion", splineAngleDispersion);
    }
    // Both values are written, even one still at 0; the component's other members stay untouched.
    void ApplyTo(Utils::AnimationFollowComponent& flight) const {
        flight.duration = duration;
        flight.splineAngleDispersion = splineAngleDispersion;
    }
};

}  // namespace Cobbleton::Ui
