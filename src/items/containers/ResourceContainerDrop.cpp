/*
 * The body is empty: a call takes its arguments and changes nothing.
 */
#include "items/containers/ResourceContainerDrop.h"

namespace Cobbleton::Items {

void RequestDrop(Kestrel::Ecs::World&, Kestrel::Ecs::Entity, const ResourceContainerComponent&, int, int,
                 Kestrel::Engine::Vector3) {}

}  // namespace Cobbleton::Items
