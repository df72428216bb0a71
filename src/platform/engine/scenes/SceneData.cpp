/*
 * Keeps a scene's root objects in order and shares their ownership, finding each by address with a
 * linear search.
 */
#include "platform/engine/scenes/SceneData.h"

#include <algorithm>

#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Engine {

void SceneData::AddRoot(std::shared_ptr<GameObject> object) {
    roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> SceneData::RemoveRoot(const GameObject& object) {
    const auto at =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == &object; });
    if (at == roots_.end()) {
        return nullptr;
    }
    // Ownership moves out before the slot is erased, so erasing cannot destroy the object. The
    // later roots close up in order.
    auto owned = std::move(*at);
    roots_.erase(at);
    return owned;
}

int SceneData::RootIndex(const GameObject& object) const {
    const auto at =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == &object; });
    return at == roots_.end() ? -1 : static_cast<int>(at - roots_.begin());
}

}  // namespace Kestrel::Engine
