/*
 * Loads the effect templates listed in the settings and builds their pools ahead of the first
 * play. OnAwake creates an entity with IsLoadingFlag and starts a detached coroutine, which loads
 * the templates one after another, passes them to the prewarmer and finally marks the entity for
 * removal. The prewarmer's completed flag is shared between system instances that use the same
 * prewarmer, so a later one does no work once a run has finished.
 */
#include "fx/prewarm/VfxPrewarmSystem.h"

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "core/assets/IAssetLoader.h"
#include "fx/VFX.h"
#include "fx/pools/VFXPools.h"
#include "platform/engine/Debug.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/json/Reader.h"
#include "stages/components/IsLoadingFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Fx {

namespace {

// Must be called from inside a catch block, because it describes the exception currently being
// handled.
void LogFailure(std::string_view key) {
    Kestrel::Engine::Debug::LogError(fmt::format("The effect \"{}\" was not prewarmed: {}", key,
                                                 Kestrel::Engine::DescribeException(std::current_exception())));
}

// Holds what it uses by value: the system keeps nothing after OnAwake. The marker goes whatever
// happens, so a template that fails never holds the stage's loading.
Kestrel::Task<> Prewarm(std::shared_ptr<Kestrel::IAssetLoader> loader, std::shared_ptr<IVFXPrewarmer> prewarmer,
                        std::shared_ptr<VfxPrewarmSettings> settings, Kestrel::Ecs::Entity loading,
                        Kestrel::CancellationToken token) {
    // Each key has its own try block, so a failed template is logged and the loop goes on with the
    // next. With three keys of which the second fails, the first and third are still prewarmed.
    for (const std::string& key : settings->effects) {
        try {
            auto load = loader->LoadAsync<VFX>(key, token);
            const std::shared_ptr<VFX> vfx = co_await load;
            prewarmer->PrewarmVFX(vfx.get());
        } catch (...) {
            LogFailure(key);
        }
    }
    for (const std::string& key : settings->particleSystems) {
        try {
            auto load = loader->LoadAsync<Kestrel::Engine::ParticleSystem>(key, token);
            const std::shared_ptr<Kestrel::Engine::ParticleSystem> particles = co_await load;
            prewarmer->PrewarmParticles(particles.get());
        } catch (...) {
            LogFailure(key);
        }
    }
    // Set even if some templates failed, so those are not retried by a later OnAwake.
    prewarmer->SetPrewarmCompleted(true);
    // The entity may have been destroyed while the loads were awaited, so it is checked before it
    // is touched.
    if (loading.IsAlive()) {
        Ecs::Extensions::MarkToRemove(loading);
    }
}

}  // namespace

// The base settings read their own part from the same reader first.
void VfxPrewarmSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("effects", effects);
    reader("particleSystems", particleSystems);
}

VfxPrewarmSystem::VfxPrewarmSystem(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                   std::shared_ptr<IVFXPrewarmer> prewarmer,
                                   std::shared_ptr<App::IModelsRepository> modelsRepository,
                                   Kestrel::CancellationToken sessionToken)
    : assetLoader(std::move(assetLoader)),
      prewarmer(std::move(prewarmer)),
      modelsRepository(std::move(modelsRepository)),
      sessionToken(std::move(sessionToken)) {}

void VfxPrewarmSystem::OnAwake() {
    // Returning here also skips the loading marker, so a repeated start does not hold up loading.
    if (!prewarmer || prewarmer->IsPrewarmCompleted()) {
        return;
    }
    auto settings = modelsRepository->GetSettings<VfxPrewarmSettings>();
    Kestrel::Ecs::World& world = *World();
    const Kestrel::Ecs::Entity loading = world.CreateEntity();
    // The flag is set before the coroutine starts: if the loads finish at once, the entity to
    // remove is already complete.
    world.GetStash<Stages::IsLoadingFlag>().Set(loading, {});
    // Nobody awaits the task. The coroutine gets its own copies of the shared pointers and the
    // token, so it does not depend on this system staying alive.
    Prewarm(assetLoader, prewarmer, std::move(settings), loading, sessionToken).Forget();
}

}  // namespace Cobbleton::Fx
