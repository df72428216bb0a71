#pragma once

#include <string>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// A turret, by its model id.
struct TurretComponent {
    std::string id;
};

// The turret is occupied by this operator.
struct TurretHasOperator {
    Kestrel::Ecs::Entity entity;
};

// World event: a unit got into the turret.
struct TurretSeatEvent {
    Kestrel::Ecs::Entity entity;
};

}  // namespace Cobbleton::Combat
