#pragma once

#include <string>

namespace Cobbleton::Combat {

// A unit's running attack cycle: the clip timing it follows, its speed (attacks per second) and
// how far it has got (a fraction of the cycle).
struct AttackProcess {
    std::string timingKey;
    float speed = 0;
    float time01 = 0;
};

// One-frame: the unit started an attack cycle this frame.
struct StartAttackFrame {};

// The unit's next attack is a lucky one.
struct LuckyAttackFlag {};

}  // namespace Cobbleton::Combat
