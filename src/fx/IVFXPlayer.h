#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
class GameObject;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Fx {

// Plays an instance of an effect template until it is done, or until the token fires (a default
// token never ends it early).
class IVFXPlayer {
public:
    virtual ~IVFXPlayer() = default;
    // Attached at the root transform.
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Transform& root,
                         float simulationSpeed, Kestrel::CancellationToken token) = 0;
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position,
                         float simulationSpeed, Kestrel::CancellationToken token) = 0;
    virtual void PlayVfx(Kestrel::Engine::GameObject& vfx, Kestrel::Engine::Vector3 position,
                         Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                         Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Fx
