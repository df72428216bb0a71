/*
 * Turns a percent chance into a yes or no with one draw: 30 succeeds on 0 to 29.
 */
#include "world/randomizer/EngineRandom.h"

#include "platform/engine/math/Random.h"

namespace Cobbleton::Ecs::Randomizer {

bool EngineRandom::IsRolled(int chance) {
    return Kestrel::Engine::Random::Range(0, 100) < chance;
}

}  // namespace Cobbleton::Ecs::Randomizer
