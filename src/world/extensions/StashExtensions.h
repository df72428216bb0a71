#pragma once

#include "platform/ecs/Stash.h"

namespace Cobbleton::Ecs::Extensions {

// The entity's T in the stash, adding a default one first when missing (silently).
template <class T>
T& TryAdd(Kestrel::Ecs::Stash<T>& stash, const Kestrel::Ecs::Entity& entity) {
    return stash.TryAdd(entity);
}

}  // namespace Cobbleton::Ecs::Extensions
