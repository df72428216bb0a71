#pragma once

#include "fx/IVFXPlayer.h"
#include "platform/async/Task.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Fx {

// Plays a fresh copy of the effect template (its particle systems at the given simulation speed)
// and destroys the copy once no particle system of it is alive any more, or when the token fires.
// A template without particle systems is done at once. (The pooled effects replace it.)
class VFXPlayer final : public IVFXPlayer {
public:
    void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                 Kestrel::CancellationToken token) override;
    void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                 Kestrel::CancellationToken token) override;
    void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position,
                 Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                 Kestrel::CancellationToken token) override;

private:
    static void Start(Kestrel::Engine::GameObject& copy, float simulationSpeed,
                      Kestrel::CancellationToken token);
    static Kestrel::Task<void> RunAsync(Kestrel::Engine::Ref<Kestrel::Engine::GameObject> copy,
                                        Kestrel::CancellationToken token);
};

}  // namespace Cobbleton::Fx
