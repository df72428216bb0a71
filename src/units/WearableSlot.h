#pragma once

namespace Cobbleton::Units {

// Where an equipment item is worn.
enum class WearableSlot {
    Weapon = 0,
    Armor = 1,
    Helmet = 2,
};

// Whether an action came from the player or was made for them.
enum class RequestType {
    Manual = 0,
    Auto = 1,
};

}  // namespace Cobbleton::Units
