/*
 * Destroys the whole game object that owns the transform, then empties the link, so a second call
 * does nothing.
 */
#include "world/common/TransformComponent.h"

#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Ecs::Common {

void TransformComponent::Destroy() {
    if (Kestrel::Engine::Transform* existing = transform.Get()) {
        Kestrel::Engine::Object::Destroy(&existing->GetGameObject());
        transform.Reset();
    }
}

}  // namespace Cobbleton::Ecs::Common
