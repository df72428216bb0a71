#pragma once

namespace Cobbleton::Combat {

// A unit whose weapon is a boomerang: isReturned while the weapon is in the hand.
struct BoomerangWeaponWearer {
    bool isReturned = true;
};

}  // namespace Cobbleton::Combat
