#include "world/common/destroy/AlsoDestroy.h"

#include <algorithm>

#include "platform/base/CollectionPool.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Ecs::Common::Destroy {

using EntityList = std::vector<Kestrel::Ecs::Entity>;

void AlsoDestroy::Add(const Kestrel::Ecs::Entity& entity) {
    if (!entities) {
        entities = Kestrel::CollectionPool<EntityList>::Get();
    }
    if (std::find(entities->begin(), entities->end(), entity) == entities->end()) {
        entities->push_back(entity);
    }
}

void AlsoDestroy::Dispose() {
    // Taken out first: disposing a member may come back to this owner.
    auto members = std::move(entities);
    if (!members) {
        return;
    }
    for (const Kestrel::Ecs::Entity& member : *members) {
        // Disposed members, and members whose world is gone, are skipped.
        if (Kestrel::Ecs::World* world = member.World(); world != nullptr && world->IsAlive(member)) {
            world->DisposeEntity(member);
        }
    }
    Kestrel::CollectionPool<EntityList>::Release(members);
}

}  // namespace Cobbleton::Ecs::Common::Destroy
