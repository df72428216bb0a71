/*
 * Fills the hint settings from JSON key by key and turns the arrow's ease name into its enum value
 * through EaseNamed. The reader of AnimationParams sits here too, although that struct has its own
 * header.
 */
#include "quests/hints/HintSettings.h"

#include <optional>

#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Quest {

namespace {

using Kestrel::Engine::ReadLocalized;

}  // namespace

void AnimationParams::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("useTime", useTime);
    reader("velocity", velocity);
    reader("duration", duration);
    Kestrel::Engine::ReadCurve(reader, "moveCurve", moveCurve);
}

Kestrel::Tween::Ease EaseNamed(const std::string& name) {
    // The scan assumes that every ease lies between 0 and InOutBounce; one added after it would
    // not be found and would come out as Linear.
    constexpr int last = static_cast<int>(Kestrel::Tween::Ease::InOutBounce);
    for (int i = 0; i <= last; ++i) {
        const auto ease = static_cast<Kestrel::Tween::Ease>(i);
        // The spelling must match exactly, case included: "inOutBack" does not find InOutBack.
        if (Kestrel::Tween::ToString(ease) == name) {
            return ease;
        }
    }
    return Kestrel::Tween::Ease::Linear;
}

void HintSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("playerToTargetParams", playerToTargetParams);
    reader("targetFocusDuration", targetFocusDuration);
    reader("targetToPlayerParams", targetToPlayerParams);
    reader("uiHideDelay", uiHideDelay);
    ReadLocalized(reader, "notFoundMessage", notFoundMessage);
    reader("arrowHeightOffset", arrowHeightOffset);
    reader("arrowRotationSpeed", arrowRotationSpeed);
    reader("arrowWobbleStrength", arrowWobbleStrength);
    // Read into an optional first, so that without a name the field keeps its value (InOutBack by
    // default) instead of turning Linear.
    std::optional<std::string> easing;
    reader("arrowWobbleEasing", easing);
    if (easing) {
        arrowWobbleEasing = EaseNamed(*easing);
    }
    reader("showMeOnStart", showMeOnStart);
    reader("joystickHintSpeed", joystickHintSpeed);
}

}  // namespace Cobbleton::Quest
