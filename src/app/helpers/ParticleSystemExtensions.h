#pragma once

#include "platform/engine/particles/ParticleSystem.h"

namespace Cobbleton::Helpers {

struct ParticleSystemExtensions {
    // Sets the loop flag of the system and of every active particle system below it.
    static void SetLooped(Kestrel::Engine::ParticleSystem& particleSystem, bool isLooped);
    // True when the system or any active particle system below it loops.
    static bool IsLooped(const Kestrel::Engine::ParticleSystem& particleSystem);
};

}  // namespace Cobbleton::Helpers
