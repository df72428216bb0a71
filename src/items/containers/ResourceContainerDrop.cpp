#include "items/containers/ResourceContainerDrop.h"

#include "items/pickups/PickupComponents.h"

namespace Cobbleton::Items {

void RequestDrop(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity container,
                 const ResourceContainerComponent& component, int pickupCount, int resourceCount,
                 Kestrel::Engine::Vector3 position) {
    SpawnPickup request;
    request.items.assign(static_cast<std::size_t>(pickupCount > 0 ? pickupCount : 0),
                         CountedEntityItem(component.reward, resourceCount));
    request.sourceOrigin = SpawnOrigin{position, 0};
    request.targetOrigin = SpawnOrigin{position, component.dropRadius};
    request.source = container;
    request.autoPickup = false;
    request.sourceType = ItemSourceType::ResourceContainer;
    request.originId = component.id;
    world.GetStash<SpawnPickup>().Set(world.CreateEntity(), std::move(request));
}

}  // namespace Cobbleton::Items
