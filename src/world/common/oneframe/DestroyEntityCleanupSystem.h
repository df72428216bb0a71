#pragma once

#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Ecs::Common::OneFrame {

// Disposes every entity marked for removal. Bound only in the global post-stage group, so every
// cleanup system of the stage and UI groups has seen the marked entities first; the one-frame
// plugin runs later still, so their one-frame components go with them.
class DestroyEntityCleanupSystem final : public Systems::SimpleCleanupSystem<DestroyEntityFlag> {
protected:
    void Process(Kestrel::Ecs::Entity entity, DestroyEntityFlag& flag, float deltaTime) override;
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
