#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Ecs::Common {

// A list of related entities kept on an entity (duplicates allowed, in the order added), taken
// from the shared list pool. Disposal gives the list back; the world disposes the component when
// it is removed or its entity is disposed (the stash is made disposing by
// EntityRegistryDisposeSystem).
struct EntityRegistry {
    std::unique_ptr<std::vector<Kestrel::Ecs::Entity>> registries;

    // A registry with a list from the pool.
    static EntityRegistry Create();

    Kestrel::Ecs::Entity& operator[](std::size_t index) { return (*registries)[index]; }
    const Kestrel::Ecs::Entity& operator[](std::size_t index) const { return (*registries)[index]; }
    bool IsEmpty() const { return Count() == 0; }
    std::size_t Count() const { return registries ? registries->size() : 0; }

    void Add(const Kestrel::Ecs::Entity& entity);
    // Removes the first occurrence; false when the entity is not listed.
    bool Remove(const Kestrel::Ecs::Entity& entity);
    bool Has(const Kestrel::Ecs::Entity& entity) const;
    void Clear();
    void Dispose();
};

}  // namespace Cobbleton::Ecs::Common
