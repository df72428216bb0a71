#pragma once

#include <unordered_set>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// The side a unit stands on: two units are on one team when their `team` is the same entity.
struct TeamComponent {
    Kestrel::Ecs::Entity team;
};

// A unit's target, and the units whose target it is.
struct TargetComponent {
    Kestrel::Ecs::Entity current;
    std::unordered_set<Kestrel::Ecs::EntityId> chasers;
    bool isInInterestRange = false;
    bool isInAttackRange = false;
};

}  // namespace Cobbleton::Combat
