#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

Time::Time(std::shared_ptr<IClock> clock) : clock_(std::move(clock)), startRealSeconds_(clock_->RealSeconds()) {}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0)) {
        throw ArgumentOutOfRangeException("Time scale must be zero or positive");
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step > 0)) {
        throw ArgumentOutOfRangeException("Fixed time step must be positive");
    }
    fixedDeltaTime_ = step;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0)) {
        throw ArgumentOutOfRangeException("Maximum delta time must be positive");
    }
    maximumDeltaTime_ = seconds;
}

double Time::RealtimeSinceStartup() const { return clock_->RealSeconds() - startRealSeconds_; }

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = std::min(unscaledDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
}

bool Time::BeginFixedStep() {
    // A little tolerance so that a 0.02 step driven by 0.02 frames runs exactly one step per frame
    // despite rounding.
    const double epsilon = fixedDeltaTime_ * 1e-4;
    if (fixedTime_ + fixedDeltaTime_ > time_ + epsilon) {
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace Kestrel::Engine
