#pragma once

#include "platform/ecs/Entity.h"
#include "units/WearableSlot.h"

namespace Cobbleton::Units {

// Requests on a unit, each served by UnitWearableSystem. Close: hide the slot and keep it empty;
// open: allow showing in it again.
struct CloseWearableSlotRequest {
    WearableSlot slot = WearableSlot::Weapon;
};
struct OpenWearableSlotRequest {
    WearableSlot slot = WearableSlot::Weapon;
};
// Show the wearable in its slot (what the slot shows goes first).
struct ShowWearableRequest {
    Kestrel::Ecs::Entity wearable;
};
// Hide whatever the wearable's slot shows.
struct HideWearableRequest {
    Kestrel::Ecs::Entity wearable;
};

}  // namespace Cobbleton::Units
