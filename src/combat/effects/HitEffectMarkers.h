#pragma once

namespace Cobbleton::Combat {

// The hit injures the units it damages.
struct InjuryHit {};

// The hit bursts into a blast of `radius` around its nearest target.
struct AreaHit {
    float radius = 0;
};

}  // namespace Cobbleton::Combat
