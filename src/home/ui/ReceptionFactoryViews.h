#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Home {

// Shows or hides an optional part of a reception or factory view; a part the template leaves out
// is skipped.
inline void SetShown(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool isShown) {
    if (Kestrel::Engine::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

inline void SetShown(Kestrel::Engine::Component* component, bool isShown) {
    if (component != nullptr) {
        component->GetGameObject().SetActive(isShown);
    }
}

}  // namespace Cobbleton::Home
