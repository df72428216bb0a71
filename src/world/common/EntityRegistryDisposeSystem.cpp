/*
 * Marks the world's EntityRegistry stash as disposing when the system awakes, and keeps no state
 * itself.
 */
#include "world/common/EntityRegistryDisposeSystem.h"

#include "platform/ecs/World.h"
#include "world/common/EntityRegistry.h"

namespace Cobbleton::Ecs::Common {

void EntityRegistryDisposeSystem::OnAwake() {
    World()->GetStash<EntityRegistry>().MakeDisposing();
}

}  // namespace Cobbleton::Ecs::Common
