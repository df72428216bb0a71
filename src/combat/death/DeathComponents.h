#pragma once

#include <string>
#include <vector>

#include "combat/battle/HitComponents.h"

namespace Cobbleton::Combat {

// Request on a unit: it dies this frame, killed by this source (the first lethal damage that
// reached it). The death system of its kind removes it and adds IsDeadFlag.
struct ShouldDieFlag {
    std::string sourceId;
    HitSourceType sourceType = HitSourceType::Default;
};

// The killing damage was a lucky hit.
struct ShouldDieFromLuckyHitFlag {};

// The unit dies in an explosion.
struct ShouldDieWithExplosion {};

// The source ids that make this unit explode when they kill it.
struct ExplosiveDeathKeys {
    std::vector<std::string> explosiveKeys;
};

}  // namespace Cobbleton::Combat
