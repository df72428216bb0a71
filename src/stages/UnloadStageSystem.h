#pragma once

#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Stages {

// Global post-stage cleanup system: starts a requested stage unload (UnloadStageRequest).
// Runs empty until the stage unloading is built.
class UnloadStageSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Cobbleton::Stages
