#pragma once

#include <vector>

#include "core/SceneExtensions.h"
#include "platform/base/CollectionPool.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Scene.h"

namespace Cobbleton::Helpers {

// The game's look-ups over the root objects of a loaded scene, in root order.
struct SceneExtensions {
    // The T of the first root object that has one (the root objects themselves only); null if none.
    template <class T>
    static T* GetComponentFromSceneRoot(const Kestrel::Engine::Scene& scene) {
        return Kestrel::SceneExtensions::GetComponentFromSceneRoot<T>(scene);
    }

    // Every T on the root objects themselves, root by root.
    template <class T>
    static std::vector<T*> GetComponentsFromSceneRoot(const Kestrel::Engine::Scene& scene) {
        return Kestrel::SceneExtensions::GetComponentsFromSceneRoot<T>(scene);
    }

    // Appends every T in each root object's hierarchy (the root included), root by root.
    template <class T>
    static void GetComponentsInChildrenFromSceneRoot(const Kestrel::Engine::Scene& scene,
                                                     std::vector<T*>& result, bool includeInactive) {
        using Roots = std::vector<Kestrel::Engine::GameObject*>;
        using Found = std::vector<T*>;
        auto roots = Kestrel::CollectionPool<Roots>::Get();
        auto found = Kestrel::CollectionPool<Found>::Get();
        scene.GetRootGameObjects(*roots);
        for (Kestrel::Engine::GameObject* root : *roots) {
            root->GetComponentsInChildren<T>(*found, includeInactive);
            result.insert(result.end(), found->begin(), found->end());
        }
        Kestrel::CollectionPool<Found>::Release(found);
        Kestrel::CollectionPool<Roots>::Release(roots);
    }
};

}  // namespace Cobbleton::Helpers
