/*
 * Handles entities that carry both GameObjectDestroyFlag and DestroyEntityFlag: the flagged scene
 * object is destroyed, the entity is left alone.
 */
#include "world/common/GameObjectDestroyCleanupSystem.h"

namespace Cobbleton::Ecs::Common {

void GameObjectDestroyCleanupSystem::Process(Kestrel::Ecs::Entity, GameObjectDestroyFlag& flag,
                                             OneFrame::DestroyEntityFlag&, float) {
    Kestrel::Engine::Object::Destroy(flag.gameObject.Get());
}

}  // namespace Cobbleton::Ecs::Common
