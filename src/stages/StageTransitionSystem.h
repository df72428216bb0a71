#pragma once

#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Stages {

// Global post-stage cleanup system: starts a requested stage switch (StageTransitionRequest).
// Runs empty until the stage transitions are built.
class StageTransitionSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Cobbleton::Stages
