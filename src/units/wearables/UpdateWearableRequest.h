#pragma once

#include "platform/ecs/Entity.h"

namespace Cobbleton::Units {

// On a unit: the skin of its worn `item` changed; the wearable display shows it again.
struct UpdateWearableRequest {
    Kestrel::Ecs::Entity item;
};

}  // namespace Cobbleton::Units
