#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Units {

// On a detector's unit: it may not start interactions.
struct InteractBlockFlag {};

// On an object a unit can interact with: what the unit's interaction animation plays with it.
struct InteractClipHolder {};

// Request on a unit: start the interaction animation with that object.
struct InteractStartFlag {
    Kestrel::Ecs::Entity clipHolder;
};

// An interaction of the unit is running.
struct InteractProcess {};

}  // namespace Cobbleton::Units
