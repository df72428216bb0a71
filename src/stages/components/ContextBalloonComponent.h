#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Stages {

// The balloon over a unit that shows what it can do next. (Its content comes with the balloon
// system.) Scene files: {"type": "ContextBalloon"}.
class ContextBalloon : public Kestrel::Engine::Component {};

// A unit's balloon view and whether it is shown.
struct ContextBalloonComponent {
    Kestrel::Engine::Ref<ContextBalloon> view;
    bool isShown = false;
};

}  // namespace Cobbleton::Stages
