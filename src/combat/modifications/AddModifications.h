#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/ModificationStorage.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// Request, on a one-frame entity: store the modifications on the target under the key (the entity
// that brings them: a level, an item).
struct AddModifications {
    Kestrel::Ecs::Entity target;
    Kestrel::Ecs::Entity key;
    std::vector<std::shared_ptr<IModification>> modifications;
};

}  // namespace Cobbleton::Combat
