#pragma once

namespace Cobbleton::Units {

// The corpse is sinking: seconds since it began.
struct UnitDecaying {
    float decayTime = 0;
};

}  // namespace Cobbleton::Units
