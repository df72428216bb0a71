#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Ecs::Common::Destroy {

// The entities destroyed together with the entity that carries this (EntityExtensions::DestroyWith).
// The world disposes the component when it is removed or its entity is disposed (the stash is made
// disposing by DestroyOnDisposeSystem); disposal disposes the members that still live and gives
// the set back to the shared pool.
struct AlsoDestroy {
    // A set (each entity once, in the order added), taken from the shared collection pool.
    std::unique_ptr<std::vector<Kestrel::Ecs::Entity>> entities;

    // Adds the entity unless it is in the set; takes a set from the pool when there is none.
    void Add(const Kestrel::Ecs::Entity& entity);
    void Dispose();
};

}  // namespace Cobbleton::Ecs::Common::Destroy
