#pragma once

#include <string>

namespace Cobbleton::Combat {

// A unit whose weapon is a boomerang: isReturned while the weapon is in the hand; the timers run
// from the projectile's end to the weapon's reappearance and then through the catch-back clip.
struct BoomerangWeaponWearer {
    bool isReturned = true;
    float returnDelayAfterHit = 0;
    float returnClipDuration = 0;
    float returnClipSpeedMultiplier = 1;
    std::string hitVfxKey;
    float returnDelayTimer = 0;
    float returnClipTimer = 0;
    bool isReturning = false;
};

// The thrown weapon is on its way back.
struct HasReturningBoomerangWeapon {};

}  // namespace Cobbleton::Combat
