#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Engine {

// Runs frames of a loop, either with a fixed step on a manual clock (tests, scripted runs: exact
// and repeatable, no sleeping) or against the wall clock at a target frame rate.
class FrameDriver {
public:
    static constexpr float DefaultDeltaTime = 1.0f / 60.0f;
    static constexpr int DefaultTargetFrameRate = 60;

    // Fixed step: each frame moves `clock` by `deltaTime` and runs with that delta.
    FrameDriver(FrameLoop& loop, std::shared_ptr<ManualClock> clock, float deltaTime = DefaultDeltaTime);
    // Wall clock: each frame runs with the measured real delta, then sleeps to keep the frame rate.
    FrameDriver(FrameLoop& loop, int targetFrameRate);

    bool IsFixedStep() const { return manualClock_ != nullptr; }
    float DeltaTime() const { return deltaTime_; }
    void SetTargetFrameRate(int framesPerSecond);

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until `done` answers true before a frame, or `maxFrames` ran; returns whether done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Moves real and UTC time without running frames, as while the application is in the background.
    // Only for the fixed-step driver.
    void AdvanceInBackground(double seconds);

    FrameLoop& Loop() { return loop_; }

private:
    FrameLoop& loop_;
    std::shared_ptr<ManualClock> manualClock_;
    float deltaTime_ = DefaultDeltaTime;
    int targetFrameRate_ = DefaultTargetFrameRate;
    double lastFrameSeconds_ = -1;
};

}  // namespace Kestrel::Engine
