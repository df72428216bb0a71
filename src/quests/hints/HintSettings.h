#pragma once

#include <string>

#include "app/models/BaseSettings.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/tween/Ease.h"
#include "quests/hints/AnimationParams.h"

namespace Cobbleton::Quest {

// The hints' settings, one asset for the run: the highlight's flights and pause, the show-me
// route's step delay, the not-found text, the arrow's looks and the HUD's show-me switches.
// In the pack: {"type": "HintSettings", "playerToTargetParams": {..}, "targetFocusDuration",
// "targetToPlayerParams": {..}, "uiHideDelay", "notFoundMessage": {"table", "entry"},
// "arrowHeightOffset", "arrowRotationSpeed", "arrowWobbleStrength", "arrowWobbleEasing" (an ease
// name such as "InOutBack"), "showMeOnStart", "joystickHintSpeed"}.
struct HintSettings : App::BaseSettings {
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    AnimationParams playerToTargetParams;
    // Seconds of game time the camera rests on the target.
    float targetFocusDuration = 0.5f;
    AnimationParams targetToPlayerParams;
    // Seconds of game time a UI step waits for its tap.
    float uiHideDelay = 1;
    // Shown when a route or a hint finds nothing to lead to.
    Kestrel::Engine::LocalizedString notFoundMessage;
    float arrowHeightOffset = 2;
    float arrowRotationSpeed = 20;
    float arrowWobbleStrength = 20;
    Kestrel::Tween::Ease arrowWobbleEasing = Kestrel::Tween::Ease::InOutBack;
    bool showMeOnStart = false;
    float joystickHintSpeed = 0;
};

// The ease of that name; unknown names give Linear.
Kestrel::Tween::Ease EaseNamed(const std::string& name);

}  // namespace Cobbleton::Quest
