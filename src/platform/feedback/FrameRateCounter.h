#pragma once

#include "platform/engine/objects/Component.h"

namespace Kestrel::Feedback {

// The package's frame-rate display: counts frames over real time while its object is active and
// shows (keeps) the rate of the last whole second.
class FrameRateCounter : public Engine::Component {
public:
    float FramesPerSecond() const { return framesPerSecond_; }

private:
    void Update() override;

    float framesPerSecond_ = 0;
    float elapsed_ = 0;
    int frames_ = 0;
};

}  // namespace Kestrel::Feedback
