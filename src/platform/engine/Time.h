#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/engine/Clock.h"

namespace Kestrel::Engine {

// The engine's time service, advanced by the frame loop at the start of every frame.
// Inside a fixed step DeltaTime() is the fixed step, as game code expects.
class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

    explicit Time(std::shared_ptr<IClock> clock);

    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step);
    // Scaled deltas are capped here, so one long frame cannot run an unbounded number of fixed steps.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

    // Scaled seconds since start-up (the fixed time inside a fixed step).
    double TimeSinceStartup() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double FixedTime() const { return fixedTime_; }
    // Scaled seconds since start-up at the start of this frame, also inside a fixed step.
    double FrameTime() const { return time_; }
    // Real seconds since start-up: ignores the time scale and keeps running in the background.
    double RealtimeSinceStartup() const;
    std::int64_t FrameCount() const { return frameCount_; }
    std::chrono::system_clock::time_point UtcNow() const { return clock_->UtcNow(); }
    bool InFixedTimeStep() const { return inFixedStep_; }

    IClock& Clock() const { return *clock_; }

    // Frame-loop side.
    void BeginFrame(float unscaledDelta) {
        unscaledDelta = unscaledDelta < 0.0f ? 0.0f : unscaledDelta;
        ++frameCount_;
        unscaledDeltaTime_ = unscaledDelta;
        unscaledTime_ += unscaledDelta;
        deltaTime_ = (maximumDeltaTime_ < unscaledDelta ? maximumDeltaTime_ : unscaledDelta) * timeScale_;
        time_ += deltaTime_;
    }
    // Whether another fixed step is due; advances fixed time when it is.
    bool BeginFixedStep() {
        // A little tolerance so that a 0.02 step driven by 0.02 frames runs exactly one step per
        // frame despite rounding.
        const double epsilon = fixedDeltaTime_ * 1e-4;
        if (fixedTime_ + fixedDeltaTime_ > time_ + epsilon) {
            return false;
        }
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        return true;
    }
    void EndFixedStep() { inFixedStep_ = false; }

private:
    std::shared_ptr<IClock> clock_;
    double startRealSeconds_;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = DefaultFixedDeltaTime;
    float maximumDeltaTime_ = DefaultMaximumDeltaTime;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace Kestrel::Engine
