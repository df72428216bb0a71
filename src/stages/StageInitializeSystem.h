#pragma once

#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::Stages {

// In every stage's group: WorldReadyFrame lasts until the frame's cleanup.
class StageInitializeSystem final : public Ecs::Systems::SimpleInitializer {
public:
    void OnAwake() override;
};

}  // namespace Cobbleton::Stages
