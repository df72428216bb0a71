/*
 * Wraps a pooled entity list whose pointer may be null, as in a default-constructed registry.
 * Reading, removing and clearing treat null as an empty list, while Add fetches a list when it
 * needs one; indexing requires a list that holds the index.
 */
#include "world/common/EntityRegistry.h"

#include <algorithm>

#include "platform/base/CollectionPool.h"

namespace Cobbleton::Ecs::Common {

using EntityList = std::vector<Kestrel::Ecs::Entity>;

EntityRegistry EntityRegistry::Create() {
    EntityRegistry registry;
    registry.registries = Kestrel::CollectionPool<EntityList>::Get();
    return registry;
}

void EntityRegistry::Add(const Kestrel::Ecs::Entity& entity) {
    if (!registries) {
        registries = Kestrel::CollectionPool<EntityList>::Get();
    }
    registries->push_back(entity);
}

bool EntityRegistry::Remove(const Kestrel::Ecs::Entity& entity) {
    if (!registries) {
        return false;
    }
    auto at = std::find(registries->begin(), registries->end(), entity);
    if (at == registries->end()) {
        return false;
    }
    // Later entries move up, so the order is kept: removing A from A, B, A leaves B, A, and Has(A)
    // is still true.
    registries->erase(at);
    return true;
}

bool EntityRegistry::Has(const Kestrel::Ecs::Entity& entity) const {
    return registries && std::find(registries->begin(), registries->end(), entity) != registries->end();
}

void EntityRegistry::Clear() {
    if (registries) {
        // Empties the list but keeps it for further use; handing it back to the pool is left to
        // Dispose.
        registries->clear();
    }
}

void EntityRegistry::Dispose() {
    Kestrel::CollectionPool<EntityList>::Release(registries);
}

}  // namespace Cobbleton::Ecs::Common
