#pragma once

#include "world/randomizer/IRandomizer.h"

namespace Cobbleton::Ecs::Randomizer {

// Rolls on the engine's global generator, so a seeded run repeats its rolls.
class EngineRandom final : public IRandomizer {
public:
    // An integer drawn from 0 to 99 is below `chance`.
    bool IsRolled(int chance) override;
};

}  // namespace Cobbleton::Ecs::Randomizer
