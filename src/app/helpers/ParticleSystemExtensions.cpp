/*
 * Writes or reads the loop flag across a particle system and the active ones below it. Both
 * methods borrow a list from the shared collection pool for the search and hand it back before
 * they return.
 */
#include "app/helpers/ParticleSystemExtensions.h"

#include <memory>
#include <vector>

#include "platform/base/CollectionPool.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Helpers {

using Kestrel::Engine::ParticleSystem;
using Systems = std::vector<ParticleSystem*>;

void ParticleSystemExtensions::SetLooped(ParticleSystem& particleSystem, bool isLooped) {
    particleSystem.Main().loop = isLooped;
    auto below = Kestrel::CollectionPool<Systems>::Get();
    particleSystem.GetComponentsInChildren(*below, false);
    for (ParticleSystem* system : *below) {
        system->Main().loop = isLooped;
    }
    Kestrel::CollectionPool<Systems>::Release(below);
}

bool ParticleSystemExtensions::IsLooped(const ParticleSystem& particleSystem) {
    if (particleSystem.Main().loop) {
        return true;
    }
    // A looping system has already returned above, so the list is borrowed only when the children
    // must decide.
    auto below = Kestrel::CollectionPool<Systems>::Get();
    particleSystem.GetComponentsInChildren(*below, false);
    bool looped = false;
    for (const ParticleSystem* system : *below) {
        // The loop runs on after a hit instead of returning, so the list still reaches Release.
        looped = looped || system->Main().loop;
    }
    Kestrel::CollectionPool<Systems>::Release(below);
    return looped;
}

}  // namespace Cobbleton::Helpers
