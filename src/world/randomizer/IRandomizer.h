#pragma once

namespace Cobbleton::Ecs::Randomizer {

// Percent-chance rolls of the combat rules.
class IRandomizer {
public:
    virtual ~IRandomizer() = default;
    // Whether a roll of `chance` percent succeeds: 0 or less never, 100 or more always.
    virtual bool IsRolled(int chance) = 0;
};

}  // namespace Cobbleton::Ecs::Randomizer
