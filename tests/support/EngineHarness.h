#pragma once

#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "support/FrameHarness.h"

namespace Kestrel::Testing {

// A frame harness with platform events and an engine runtime on it: scenes, objects, physics.
struct EngineHarness {
    explicit EngineHarness(Engine::RuntimeOptions options = {}, float deltaTime = 1.0f / 60.0f)
        : frames(deltaTime), events(frames.loop), runtime(frames.loop, std::move(options), &events) {}

    void RunFrame() { frames.RunFrame(); }
    void RunFrames(int count) { frames.RunFrames(count); }

    FrameHarness frames;
    Engine::PlatformEvents events;
    Engine::Runtime runtime;
};

}  // namespace Kestrel::Testing
