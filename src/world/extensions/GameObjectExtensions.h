#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Ecs::Extensions {

// Looks for a T on the component's own object, then on its parent, its parent's parent and so on,
// active or not; true (and `found` set) when one is found, false at the root.
template <class T>
bool TryGetComponentInParent(const Kestrel::Engine::Component& component, T*& found) {
    for (const Kestrel::Engine::Transform* at = &component.GetTransform(); at != nullptr; at = at->Parent()) {
        if (at->GetGameObject().TryGetComponent<T>(found)) {
            return true;
        }
    }
    found = nullptr;
    return false;
}

}  // namespace Cobbleton::Ecs::Extensions
