#pragma once

namespace Cobbleton::Combat {

// The hit injures the units it damages.
struct InjuryHit {};

// The hit bursts into a blast of `radius` around its nearest target.
struct AreaHit {
    float radius = 0;
};

// The hit slows the units it damages: for `duration` seconds by `slowPercentage` (a fraction) of
// their movement and attack speed; a stackable slow adds up to `maxStacks` stacks.
struct ActionSlowHit {
    float duration = 0;
    float slowPercentage = 0;
    bool isStackable = false;
    int maxStacks = 1;
};

}  // namespace Cobbleton::Combat
