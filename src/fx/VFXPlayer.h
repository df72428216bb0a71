#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "fx/IVFXPlayer.h"
#include "fx/pools/VFXPools.h"
#include "platform/di/Inject.h"

namespace Kestrel::Di {
class Instantiator;
}

namespace Cobbleton::Fx {

// Plays every effect from the pool of its template. The speed divides the duration each particle
// system of the template has, so an instance played again keeps the template's timing.
class VFXPlayer final : public IVFXPlayer {
public:
    // Without the installer's pools (a host that binds the player alone), the player makes its own
    // with the default sizes and no pool root.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<VFXPoolManager>,
                                             Kestrel::Di::Optional<ParticleSystemPoolManager>,
                                             std::shared_ptr<Kestrel::Di::Instantiator>>;
    VFXPlayer(std::shared_ptr<VFXPoolManager> customizableVfxPoolManager,
              std::shared_ptr<ParticleSystemPoolManager> vfxPoolManager,
              std::shared_ptr<Kestrel::Di::Instantiator> instantiator = nullptr);

    using IVFXPlayer::PlayVfx;
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem* vfx, Kestrel::Engine::Vector3 position,
                                Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                                Kestrel::CancellationToken token) override;
    Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem* vfx,
                                                            Kestrel::Engine::Transform& root, bool loop,
                                                            float simulationSpeed,
                                                            Kestrel::CancellationToken token) override;
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem* vfx, Kestrel::Engine::Transform& transform,
                                float simulationSpeed, Kestrel::CancellationToken token) override;
    void PlayVfx(VFX* vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                 Kestrel::CancellationToken token) override;
    void PlayVfx(VFX* vfx, Kestrel::Engine::Transform& root, Kestrel::Engine::Vector3 offset, float simulationSpeed,
                 Kestrel::CancellationToken token) override;
    void PlayVfx(VFX* vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                 Kestrel::CancellationToken token) override;
    void PlayVfx(VFX* vfx, Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                 float simulationSpeed, Kestrel::CancellationToken token) override;

    // Stops the system (with its children) and clears it, sets its speed and its duration to the
    // template's divided by the speed, and plays it again.
    static void ApplySimulationSpeed(Kestrel::Engine::ParticleSystem& instance,
                                     const Kestrel::Engine::ParticleSystem& prefab, float simulationSpeed,
                                     bool withChildren = true);

private:
    Kestrel::Task<void> PlayCustomizable(VFX& prefab, std::shared_ptr<VFX> instance, float simulationSpeed,
                                         Kestrel::CancellationToken token);
    Kestrel::Task<void> ReturnWhenDead(Kestrel::Engine::ParticleSystem* prefab,
                                       std::shared_ptr<Kestrel::Engine::ParticleSystem> instance,
                                       Kestrel::CancellationToken token);

    std::shared_ptr<VFXPoolManager> customizableVfxPoolManager;
    std::shared_ptr<ParticleSystemPoolManager> vfxPoolManager;
    // What a particle template's hierarchy holds, found once per template.
    struct TemplateInfo {
        bool loops = false;
        bool hasChildren = false;
    };
    const TemplateInfo& InfoOf(const Kestrel::Engine::ParticleSystem& prefab);
    void Replay(Kestrel::Engine::ParticleSystem& instance, const Kestrel::Engine::ParticleSystem& prefab,
                float simulationSpeed);

    std::unordered_map<const Kestrel::Engine::ParticleSystem*, TemplateInfo> templates;
    // Room for an instance's systems, reused by every play.
    std::vector<Kestrel::Engine::ParticleSystem*> children;
};

}  // namespace Cobbleton::Fx
