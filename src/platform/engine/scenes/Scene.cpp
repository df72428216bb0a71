/*
 * Answers questions about a scene by looking up its data in the manager on every call. The handle
 * holds no pointer to the data, so after the scene is erased the lookups yield empty defaults
 * instead of a dangling access.
 */
#include "platform/engine/scenes/Scene.h"

#include "platform/engine/scenes/SceneData.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

namespace {
// Name() and Path() return references, so the fallback needs static lifetime.
const std::string emptyName;
}

SceneData* Scene::Data() const {
    return manager_ != nullptr ? manager_->Find(handle_) : nullptr;
}

bool Scene::IsLoaded() const {
    const SceneData* data = Data();
    return data != nullptr && data->IsLoaded();
}

const std::string& Scene::Name() const {
    const SceneData* data = Data();
    return data != nullptr ? data->Name() : emptyName;
}

const std::string& Scene::Path() const {
    const SceneData* data = Data();
    return data != nullptr ? data->Path() : emptyName;
}

int Scene::BuildIndex() const {
    const SceneData* data = Data();
    return data != nullptr ? data->BuildIndex() : -1;
}

std::size_t Scene::RootCount() const {
    const SceneData* data = Data();
    return data != nullptr ? data->Roots().size() : 0;
}

// The pointers don't own the objects; the scene's root list does. An invalid scene leaves
// `results` empty.
void Scene::GetRootGameObjects(std::vector<GameObject*>& results) const {
    results.clear();
    if (const SceneData* data = Data()) {
        for (const auto& root : data->Roots()) {
            results.push_back(root.get());
        }
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> results;
    GetRootGameObjects(results);
    return results;
}

}  // namespace Kestrel::Engine
