/*
 * Measures time as the difference of two clock readings and freezes the result on Stop.
 */
#include "app/network/Stopwatch.h"

#include <cmath>

#include "platform/engine/FrameLoop.h"

namespace Kestrel::NetworkClient {

double Stopwatch::NowSeconds() {
    const Engine::FrameLoop* loop = Engine::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().Clock().RealSeconds() : 0.0;
}

void Stopwatch::Restart() {
    startSeconds_ = NowSeconds();
    stoppedTicks_ = 0;
    running_ = true;
}

void Stopwatch::Stop() {
    if (running_) {
        // Must precede the flag change, or ElapsedTicks would return the old stopped value.
        stoppedTicks_ = ElapsedTicks();
        running_ = false;
    }
}

std::int64_t Stopwatch::ElapsedTicks() const {
    if (!running_) {
        return stoppedTicks_;
    }
    const double seconds = NowSeconds() - startSeconds_;
    // 1.5 s gives 15,000,000; a clock that went back gives 0.
    return seconds > 0 ? std::llround(seconds * TicksPerSecond) : 0;
}

}  // namespace Kestrel::NetworkClient
