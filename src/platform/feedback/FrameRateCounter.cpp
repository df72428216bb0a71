/*
 * Divides the frames counted by the real time they took, once that reaches a second: 61 frames in
 * 1.02 s give about 59.8.
 */
#include "platform/feedback/FrameRateCounter.h"

#include "platform/engine/app/Runtime.h"

namespace Kestrel::Feedback {

void FrameRateCounter::Update() {
    elapsed_ += OwnerRuntime().Loop().Time().UnscaledDeltaTime();
    ++frames_;
    if (elapsed_ >= 1.0f) {
        framesPerSecond_ = static_cast<float>(frames_) / elapsed_;
        elapsed_ = 0;
        frames_ = 0;
    }
}

}  // namespace Kestrel::Feedback
