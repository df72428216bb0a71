#pragma once

namespace Cobbleton::Combat {

// A unit's health points. Created by the unit factory; the stats system keeps the fraction when
// the maximum changes.
struct HealthComponent {
    int maxHealth = 0;
    int currentHealth = 0;

    bool IsFull() const { return currentHealth >= maxHealth; }
};

// One-frame: the unit's health changed this frame (damage, regeneration, a stats change).
struct HealthChangedFrame {};

// Hits against the unit are dropped.
struct InvincibleFlag {};

// One-frame: the unit regained health this frame.
struct HealthRegeneratedFrame {};

}  // namespace Cobbleton::Combat
