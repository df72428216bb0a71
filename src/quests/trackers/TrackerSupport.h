#pragma once

#include <string_view>

#include "platform/ecs/World.h"

namespace Cobbleton::Quest::Trackers {

// Ordinal comparison without regard to (ASCII) case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A component of an entity alive in this world; none for a dead, reused or foreign handle (an
// event may name an entity gone with its stage).
template <class T>
T* TryGetAlive(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    if (entity.World() != &world || !world.IsAlive(entity))
        return nullptr;
    return world.GetStash<T>().TryGet(entity);
}

}  // namespace Cobbleton::Quest::Trackers
