/*
 * Puts a TransformComponent on the provider's entity and takes it off again, both through the
 * world's stash.
 */
#include "world/common/TransformComponentProvider.h"

#include "platform/ecs/World.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Ecs::Common {

void TransformComponentProvider::AddComponentTo(Kestrel::Ecs::World& world,
                                                const Kestrel::Ecs::Entity& entity) {
    world.GetStash<TransformComponent>().Set(entity, TransformComponent{&GetTransform()});
}

void TransformComponentProvider::RemoveComponentFrom(Kestrel::Ecs::World& world,
                                                     const Kestrel::Ecs::Entity& entity) {
    // Drops the link without calling TransformComponent::Destroy, which is what would destroy the
    // scene object.
    world.GetStash<TransformComponent>().Remove(entity);
}

}  // namespace Cobbleton::Ecs::Common
