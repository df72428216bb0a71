/*
 * Gives decorations their own random sequence by lending their state to the engine's single
 * generator for one draw at a time. Every path saves the shared state first and puts it back last.
 */
#include "world/decor/DecorRandom.h"

#include "platform/engine/math/Random.h"

namespace Cobbleton::Gameplay {

namespace {

using Kestrel::Engine::Random;

constexpr std::int32_t FirstSeed = 0x0DEC0;

Random::State& Own() {
    // Seeded on first use; the shared state is restored before the lambda returns, so the moment
    // of that first use does not matter.
    static Random::State state = [] {
        const Random::State shared = Random::GetState();
        Random::InitState(FirstSeed);
        const Random::State own = Random::GetState();
        Random::SetState(shared);
        return own;
    }();
    return state;
}

// Runs `draw` on the decorations' state, leaving the shared one as it was.
template <class F>
auto Draw(F&& draw) {
    const Random::State shared = Random::GetState();
    Random::SetState(Own());
    const auto value = draw();
    // Stores the advanced state; without this every draw would repeat the same value.
    Own() = Random::GetState();
    Random::SetState(shared);
    return value;
}

}  // namespace

float DecorRandom::Range(float minInclusive, float maxInclusive) {
    return Draw([&] { return Random::Range(minInclusive, maxInclusive); });
}

int DecorRandom::Range(int minInclusive, int maxExclusive) {
    return Draw([&] { return Random::Range(minInclusive, maxExclusive); });
}

void DecorRandom::InitState(std::int32_t seed) {
    const Random::State shared = Random::GetState();
    Random::InitState(seed);
    Own() = Random::GetState();
    Random::SetState(shared);
}

}  // namespace Cobbleton::Gameplay
