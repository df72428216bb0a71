#pragma once

#include "platform/engine/localization/LocalizedString.h"

namespace Cobbleton::Quest {

// The hints' settings (least form: what the show-me routing reads).
struct HintSettings {
    // Seconds of game time a UI step waits for its tap.
    float uiHideDelay = 1;
    // Shown when a route finds nothing to lead to.
    Kestrel::Engine::LocalizedString notFoundMessage;
};

}  // namespace Cobbleton::Quest
