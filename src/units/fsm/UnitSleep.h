#pragma once

#include <string>

#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {

// Request: play the fall-asleep animation.
struct FallAsleepFlag {};
// Request: start waking up.
struct ShouldAwakeFlag {};
// The unit is waking up: time01 counts seconds since waking began (not a fraction); timingKey is
// the wake-up clip's timing key.
struct AwakeProcess {
    float time01 = 0;
    std::string timingKey;
};
// The unit has finished waking up.
struct AwokenFlag {};
// One frame, cleanup phase: the unit started waking up in this frame.
struct UnitAwakeFrame {};

// Turns the sleep requests into animator triggers and counts the wake-up clip's length.
class UnitSleepSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr const char* AwakeTimingKey = "awake";

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* fallAsleep_ = nullptr;
    Kestrel::Ecs::Filter* shouldAwake_ = nullptr;
    Kestrel::Ecs::Filter* awaking_ = nullptr;
};

}  // namespace Cobbleton::Units
