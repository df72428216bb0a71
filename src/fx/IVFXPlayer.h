#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Fx {

class VFX;

// Plays pooled instances of effect templates: plain particle systems (given back when their
// particles have died, or, when looping, when the token fires) and customizable effects (given back
// by their own destroy type). A missing template plays nothing. The speed scales the simulation.
class IVFXPlayer {
public:
    virtual ~IVFXPlayer() = default;

    // At a world pose; done when the instance is back (at once for a looping one).
    virtual Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem* vfx, Kestrel::Engine::Vector3 position,
                                        Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                                        Kestrel::CancellationToken token) = 0;
    // Under `root`, looping or not; gives the playing instance at once (null for no template).
    virtual Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem* vfx,
                                                                    Kestrel::Engine::Transform& root, bool loop,
                                                                    float simulationSpeed,
                                                                    Kestrel::CancellationToken token) = 0;
    // At the pose the transform has now (it is not followed); done as the first.
    virtual Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem* vfx, Kestrel::Engine::Transform& transform,
                                        float simulationSpeed, Kestrel::CancellationToken token) = 0;
    // Under `root` at its local origin (fire and forget, as the three below).
    virtual void PlayVfx(VFX* vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                         Kestrel::CancellationToken token) = 0;
    // Under `root` at the local position `offset`.
    virtual void PlayVfx(VFX* vfx, Kestrel::Engine::Transform& root, Kestrel::Engine::Vector3 offset,
                         float simulationSpeed, Kestrel::CancellationToken token) = 0;
    // At a world position, unrotated.
    virtual void PlayVfx(VFX* vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                         Kestrel::CancellationToken token) = 0;
    // At a world position and rotation.
    virtual void PlayVfx(VFX* vfx, Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                         float simulationSpeed, Kestrel::CancellationToken token) = 0;

    // A template named by its root object: played as its VFX when it has one, else as its particle
    // system (fire and forget); nothing without either.
    // Attached at the root transform.
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                         Kestrel::CancellationToken token);
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                         Kestrel::CancellationToken token);
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position,
                         Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                         Kestrel::CancellationToken token);
};

}  // namespace Cobbleton::Fx
