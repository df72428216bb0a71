#pragma once

#include "app/helpers/ComponentPoolManager.h"
#include "fx/VFX.h"
#include "platform/di/Inject.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace Cobbleton::Fx {

// The pools of customizable effects, one per template, under the effects' pool root.
class VFXPoolManager final : public Helpers::ComponentPoolManager<VFX> {
public:
    using ComponentPoolManager::ComponentPoolManager;
};

// The pools of plain particle-system effects, one per template.
class ParticleSystemPoolManager final : public Helpers::ComponentPoolManager<Kestrel::Engine::ParticleSystem> {
public:
    using ComponentPoolManager::ComponentPoolManager;
};

// Makes the pools of effect templates ahead of their first play.
class IVFXPrewarmer {
public:
    virtual ~IVFXPrewarmer() = default;
    virtual bool IsPrewarmCompleted() const = 0;
    virtual void SetPrewarmCompleted(bool completed) = 0;
    // Nothing for a missing template.
    virtual void PrewarmParticles(Kestrel::Engine::ParticleSystem* particles) = 0;
    virtual void PrewarmVFX(VFX* vfx) = 0;
};

class VfxPoolPrewarmer final : public IVFXPrewarmer {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<VFXPoolManager>, std::shared_ptr<ParticleSystemPoolManager>>;
    VfxPoolPrewarmer(std::shared_ptr<VFXPoolManager> vfxPoolManager,
                     std::shared_ptr<ParticleSystemPoolManager> particlesPoolManager)
        : vfxPoolManager(std::move(vfxPoolManager)), particlesPoolManager(std::move(particlesPoolManager)) {}

    bool IsPrewarmCompleted() const override { return isPrewarmCompleted; }
    void SetPrewarmCompleted(bool completed) override { isPrewarmCompleted = completed; }
    void PrewarmParticles(Kestrel::Engine::ParticleSystem* particles) override {
        if (particles != nullptr) {
            particlesPoolManager->PrewarmPool(particles, std::nullopt);
        }
    }
    void PrewarmVFX(VFX* vfx) override {
        if (vfx != nullptr) {
            vfxPoolManager->PrewarmPool(vfx, std::nullopt);
        }
    }

private:
    std::shared_ptr<VFXPoolManager> vfxPoolManager;
    std::shared_ptr<ParticleSystemPoolManager> particlesPoolManager;
    bool isPrewarmCompleted = false;
};

}  // namespace Cobbleton::Fx
