#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// A unit that can operate a turret; `seat` is the seat it sits in, none while it sits in none.
struct TurretOperator {
    Kestrel::Ecs::Entity seat;
};

}  // namespace Cobbleton::Combat
