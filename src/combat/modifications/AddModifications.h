#pragma once

#include "combat/modifications/ModificationStorage.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// Request, on an entity of its own: run OnAdd of each modification on the target, then store the
// array under the key (the entity that brings them: a level, an item, a turret).
struct AddModifications {
    Kestrel::Ecs::Entity target;
    Kestrel::Ecs::Entity key;
    ModificationArray modifications;
};

// Request, on an entity of its own (it may be the addition's): run OnRemove of the key's array on
// the target and drop the key. Served before the additions of the same frame.
struct RemoveModifications {
    Kestrel::Ecs::Entity target;
    Kestrel::Ecs::Entity key;
};

}  // namespace Cobbleton::Combat
