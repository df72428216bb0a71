/*
 * Gives the IVFXPlayer overloads empty bodies, so code that plays effects can run against it with
 * nothing drawn. No arguments are read and no state is kept, so null templates and cancelled
 * tokens are accepted. A double that overrides a single overload inherits these empty answers for
 * the rest.
 */
#pragma once

#include "fx/IVFXPlayer.h"

namespace Cobbleton::Fx {

// Plays nothing: for hosts without effects, and the base of test doubles that record some calls.
class NullVFXPlayer : public IVFXPlayer {
public:
    using IVFXPlayer::PlayVfx;
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion,
                                float, Kestrel::CancellationToken) override {
        // The task is already finished, so a caller that awaits it goes on without waiting.
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem*,
                                                            Kestrel::Engine::Transform&, bool, float,
                                                            Kestrel::CancellationToken) override {
        // Null is the whole result here, so a caller must check the pointer before using it. The
        // cast gives FromResult a ParticleSystem* instead of a bare nullptr.
        return Kestrel::Task<Kestrel::Engine::ParticleSystem*>::FromResult(
            static_cast<Kestrel::Engine::ParticleSystem*>(nullptr));
    }
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Transform&, float,
                                Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    void PlayVfx(VFX*, Kestrel::Engine::Transform&, float, Kestrel::CancellationToken) override {}
    void PlayVfx(VFX*, Kestrel::Engine::Transform&, Kestrel::Engine::Vector3, float,
                 Kestrel::CancellationToken) override {}
    void PlayVfx(VFX*, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(VFX*, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion, float,
                 Kestrel::CancellationToken) override {}
};

}  // namespace Cobbleton::Fx
