#pragma once

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Testing {

// A frame loop on a manual clock with a fixed-step driver: frames run exactly and nothing sleeps.
struct FrameHarness {
    explicit FrameHarness(float deltaTime = 1.0f / 60.0f)
        : clock(std::make_shared<Engine::ManualClock>()), loop(clock), driver(loop, clock, deltaTime) {}

    void RunFrame() { driver.RunFrame(); }
    void RunFrames(int count) { driver.RunFrames(count); }
    Engine::Time& Time() { return loop.Time(); }

    std::shared_ptr<Engine::ManualClock> clock;
    Engine::FrameLoop loop;
    Engine::FrameDriver driver;
};

}  // namespace Kestrel::Testing
