#pragma once

#include "platform/ecs/Entity.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Units {

// Close (hide) and reopen a wearable slot of a unit.
struct CloseWearableSlotRequest {
    WearableSlot slot = WearableSlot::Weapon;
};
struct OpenWearableSlotRequest {
    WearableSlot slot = WearableSlot::Weapon;
};
// Show a worn item's visual (a tool taken into the hand).
struct ShowWearableRequest {
    Kestrel::Ecs::Entity wearable;
};

}  // namespace Cobbleton::Units
