#pragma once

#include <cstdint>

namespace Cobbleton::Gameplay {

// The decorations' draws: the engine's generator, run on a state of its own. Chickens, pigeons, kicks
// and bags draw often and at moments that depend on where the player walks; from the shared state
// they would shift every draw that gameplay makes after them (hits, spawns, loot).
class DecorRandom {
public:
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    // Starts the decorations' sequence again from `seed` (it starts from a fixed seed).
    static void InitState(std::int32_t seed);
};

}  // namespace Cobbleton::Gameplay
