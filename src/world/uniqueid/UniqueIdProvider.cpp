/*
 * Reads the id from the entity's component in the world's stash, falling back to the provider's
 * own data without one.
 */
#include "world/uniqueid/UniqueIdProvider.h"

namespace Cobbleton::Ecs::UniqueId {

const std::string& UniqueIdProvider::Id() const {
    if (Kestrel::Ecs::World* world = GetWorld()) {
        if (const UniqueIdComponent* component = world->GetStash<UniqueIdComponent>().TryGet(GetEntity())) {
            return component->id;
        }
    }
    return GetData().id;
}

}  // namespace Cobbleton::Ecs::UniqueId
