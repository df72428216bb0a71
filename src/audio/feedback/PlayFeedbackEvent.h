#pragma once

#include "audio/feedback/FeedbackActionType.h"

namespace Cobbleton::Audio {

// Asks for the haptic and sound feedback of a gameplay moment (a world event, for the next frame).
struct PlayFeedbackEvent {
    FeedbackActionType type = FeedbackActionType::Build;
};

}  // namespace Cobbleton::Audio
