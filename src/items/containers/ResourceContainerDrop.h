#pragma once

#include "items/containers/ResourceContainerComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Items {

// Requests the pickups of one stroke: `pickupCount` pickups of `resourceCount` items of the
// container's reward, scattered from the container's position within its drop radius.
void RequestDrop(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity container,
                 const ResourceContainerComponent& component, int pickupCount, int resourceCount,
                 Kestrel::Engine::Vector3 position);

}  // namespace Cobbleton::Items
