#pragma once

#include "audio/feedback/FeedbackActionType.h"

namespace Cobbleton::Audio {

// One-frame (cleanup), on an entity of its own: one haptic and sound feedback of a gameplay moment.
struct PlayFeedbackFrame {
    FeedbackActionType type = FeedbackActionType::Build;
};

}  // namespace Cobbleton::Audio
