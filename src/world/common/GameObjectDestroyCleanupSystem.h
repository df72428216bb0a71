#pragma once

#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Ecs::Common {

// Destroys the scene objects of entities marked for removal; the entities themselves go later in
// the same cleanup phase (DestroyEntityCleanupSystem, in the global post-stage group).
class GameObjectDestroyCleanupSystem final
    : public Systems::SimpleCleanupSystem<GameObjectDestroyFlag, OneFrame::DestroyEntityFlag> {
protected:
    void Process(Kestrel::Ecs::Entity entity, GameObjectDestroyFlag& flag,
                 OneFrame::DestroyEntityFlag& destroy, float deltaTime) override;
};

}  // namespace Cobbleton::Ecs::Common
