#pragma once
// The engine around a world benchmark's systems: a manual clock, the frame loop and its driver,
// the platform events, a runtime for the objects and the tweens.

#include <memory>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/tween/TweenManager.h"

namespace BenchSupport {

inline constexpr float FrameTime = 1.0f / 60.0f;

struct EngineRig {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::FrameDriver driver{loop, clock, FrameTime};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, {}, &events};
    Kestrel::Tween::TweenManager tweens{loop};
};

}  // namespace BenchSupport
