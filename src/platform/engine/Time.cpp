/*
 * Takes the clock's reading at construction as the zero of real time, and checks each frame
 * setting before storing it, so a refused value leaves the old one in place.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

Time::Time(std::shared_ptr<IClock> clock) : clock_(std::move(clock)), startRealSeconds_(clock_->RealSeconds()) {}

void Time::SetTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0)) {
        throw ArgumentOutOfRangeException("Time scale must be zero or positive");
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    // A zero step would never advance fixed time, so BeginFixedStep could keep returning true
    // without end.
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

}  // namespace Kestrel::Engine
