/*
 * Flags the new entity through MarkToRemove before returning it, so callers add components to an
 * entity already due for cleanup.
 */
#include "world/extensions/WorldExtensions.h"

#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Extensions {

Kestrel::Ecs::Entity CreateOneFrameEntity(Kestrel::Ecs::World& world) {
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    MarkToRemove(entity);
    return entity;
}

}  // namespace Cobbleton::Ecs::Extensions
