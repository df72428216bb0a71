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

// The unit's current cycle is a lucky one, from its start until its hit moment or its break.
struct LuckyAttackFlag {};

// One-frame: the cycle reached its hit moment this frame.
struct DoAttackFrame {};

// One-frame: the cycle was broken this frame.
struct BreakAttackFrame {};

// The unit may not start attacks, and a cycle still before its hit moment breaks.
struct AttackBlockFlag {};

// The current cycle passed its hit moment; present until the cycle ends.
struct AttackCooldownFlag {};

// The unit's weapon is a ranged one: moving before the hit moment breaks its cycle.
struct HasRangeWeaponFlag {};

}  // namespace Cobbleton::Combat
