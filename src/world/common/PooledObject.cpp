/*
 * Gives a scene object back to its pool, or destroys it when the pool has gone.
 */
#include "world/common/PooledObject.h"

namespace Cobbleton::Ecs::Common {

void PooledObject::Dispose() {
    Kestrel::Engine::GameObject* existing = object.Get();
    // Cleared before the return, so a second Dispose cannot give the object back twice.
    object.Reset();
    if (existing == nullptr || existing->IsDestroyPending()) {
        return;
    }
    if (const std::shared_ptr<IObjectPool> owner = pool.lock()) {
        owner->Return(*existing);
    } else {
        Kestrel::Engine::Object::Destroy(existing);
    }
}

}  // namespace Cobbleton::Ecs::Common
