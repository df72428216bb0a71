#pragma once

namespace Cobbleton::Combat {

// A unit's current attack; zero until a weapon modification fills it.
struct AttackComponent {
    float range = 0;   // world units
    float speed = 0;   // attack cycles per second
    float spread = 0;  // sector angle in degrees, or the ammo radius
    int damage = 0;
};

// Tags: the unit can land critical hits, evade and reduce incoming damage.
struct CriticalHitComponent {};
struct EvasionComponent {};
struct DefenseComponent {};

}  // namespace Cobbleton::Combat
