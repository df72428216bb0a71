/*
 * Drives a frame loop in one of two modes, chosen by whether a manual clock was given. With one,
 * each frame advances it by a constant step; without one, the loop's own clock is measured and the
 * thread sleeps for what is left of the frame's budget.
 */
#include "platform/engine/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

FrameDriver::FrameDriver(FrameLoop& loop, std::shared_ptr<ManualClock> clock, float deltaTime)
    : loop_(loop), manualClock_(std::move(clock)), deltaTime_(deltaTime) {
    if (!manualClock_) {
        throw ArgumentNullException("A fixed-step driver needs a manual clock");
    }
    // Written as a negation so that NaN is rejected too.
    if (!(deltaTime > 0)) {
        throw ArgumentOutOfRangeException("The frame delta must be positive");
    }
}

FrameDriver::FrameDriver(FrameLoop& loop, int targetFrameRate) : loop_(loop) {
    SetTargetFrameRate(targetFrameRate);
}

void FrameDriver::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : DefaultTargetFrameRate;
}

void FrameDriver::RunFrame() {
    if (manualClock_) {
        // The clock moves first, so code inside the frame reads a time that includes this step.
        manualClock_->Advance(deltaTime_);
        loop_.RunFrame(deltaTime_);
        return;
    }
    using namespace std::chrono;
    auto& clock = loop_.Time().Clock();
    const double start = clock.RealSeconds();
    // The first frame has no earlier start to measure from and takes the nominal delta, 1/60 s at
    // 60 frames per second. Later deltas run from start to start and so include the sleep.
    const double delta = lastFrameSeconds_ < 0 ? 1.0 / targetFrameRate_ : start - lastFrameSeconds_;
    lastFrameSeconds_ = start;
    loop_.RunFrame(static_cast<float>(delta));
    const double frameBudget = 1.0 / targetFrameRate_;
    const double spent = clock.RealSeconds() - start;
    if (spent < frameBudget) {
        std::this_thread::sleep_for(duration<double>(frameBudget - spent));
    }
}

void FrameDriver::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

bool FrameDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        RunFrame();
    }
    // Asks once more, so a condition met by the last frame counts.
    return done();
}

void FrameDriver::AdvanceInBackground(double seconds) {
    if (!manualClock_) {
        throw InvalidOperationException("Only a fixed-step driver can move time by hand");
    }
    manualClock_->Advance(seconds);
}

}  // namespace Kestrel::Engine
