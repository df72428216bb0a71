#pragma once

#include <memory>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Ecs::Common {

// Takes back the scene objects it handed out, to hand them out again.
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Return(Kestrel::Engine::GameObject& object) = 0;
};

// The entity's scene object belongs to a pool: when the entity goes, the object goes back to the
// pool instead of being destroyed (TransformDestroySystem leaves it), or is destroyed when the pool
// is gone. The stash must be disposing (the pool's owner makes it so).
struct PooledObject {
    std::weak_ptr<IObjectPool> pool;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> object;

    void Dispose();
};

}  // namespace Cobbleton::Ecs::Common
