#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// A modification of a unit (a weapon, a stats bonus, a skill), applied while it is stored.
class IModification {
public:
    virtual ~IModification() = default;
};

// The modifications applied to a unit, by the entity that brought them (a level, an item).
struct ModificationStorage {
    std::unordered_map<Kestrel::Ecs::Entity, std::vector<std::shared_ptr<IModification>>> modifications;
};

}  // namespace Cobbleton::Combat
