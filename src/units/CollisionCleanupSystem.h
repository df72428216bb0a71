#pragma once

#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Units {

// Global post-stage cleanup system: clears the frame's collision enter and exit lists of every
// detector (CollisionUpdateFrame). Runs empty until the collision detectors are built.
class CollisionCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Cobbleton::Units
