#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// On a damage entity: the damaged unit and the amount still to apply.
struct Damage {
    Kestrel::Ecs::Entity applier;
    int value = 0;
};

// On a damage entity once applied: what was actually subtracted and the health before it.
struct InflictedDamage {
    int value = 0;
    int previousHealth = 0;
};

}  // namespace Cobbleton::Combat
