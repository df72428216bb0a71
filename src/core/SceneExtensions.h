#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestrel {

// Finds components on the root objects of a loaded scene. Works with any scene whose
// GetRootGameObjects() gives its root objects in root order (as objects or pointers to them),
// where an object offers GetComponent<T>(), GetComponentInChildren<T>(includeInactive),
// GetComponents<T>() and GetComponentsInChildren<T>(includeInactive); a component is given as a
// pointer (raw or shared) that is empty when there is none.
class SceneExtensions {
public:
    // The first T on a root object itself, in root order; empty when none has one.
    template <class T, class Scene>
    static auto GetComponentFromSceneRoot(const Scene& scene) {
        using Result = decltype(Object(*std::begin(scene.GetRootGameObjects())).template GetComponent<T>());
        for (auto&& root : scene.GetRootGameObjects()) {
            if (auto component = Object(root).template GetComponent<T>()) {
                return Result(std::move(component));
            }
        }
        return Result();
    }

    // The first T found in a root object or its descendants, root by root.
    template <class T, class Scene>
    static auto GetComponentInChildrenFromSceneRoot(const Scene& scene, bool includeInactive = false) {
        using Result = decltype(Object(*std::begin(scene.GetRootGameObjects()))
                                    .template GetComponentInChildren<T>(includeInactive));
        for (auto&& root : scene.GetRootGameObjects()) {
            if (auto component = Object(root).template GetComponentInChildren<T>(includeInactive)) {
                return Result(std::move(component));
            }
        }
        return Result();
    }

    // Every T on the root objects themselves, root by root, in a new list.
    template <class T, class Scene>
    static auto GetComponentsFromSceneRoot(const Scene& scene) {
        return Collect(scene, [](auto& root) { return root.template GetComponents<T>(); });
    }

    // Every T in the root objects and their descendants, root by root, in a new list.
    template <class T, class Scene>
    static auto GetComponentsInChildrenFromSceneRoot(const Scene& scene, bool includeInactive = false) {
        return Collect(scene, [includeInactive](auto& root) {
            return root.template GetComponentsInChildren<T>(includeInactive);
        });
    }

private:
    template <class X>
    static decltype(auto) Object(X&& object) {
        if constexpr (requires { object.operator->(); } || std::is_pointer_v<std::remove_cvref_t<X>>) {
            return *object;
        } else {
            return std::forward<X>(object);
        }
    }

    template <class Scene, class Get>
    static auto Collect(const Scene& scene, Get get) {
        using Found = decltype(get(Object(*std::begin(scene.GetRootGameObjects()))));
        std::vector<std::remove_cvref_t<decltype(*std::begin(std::declval<Found&>()))>> all;
        for (auto&& root : scene.GetRootGameObjects()) {
            for (auto&& component : get(Object(root))) {
                all.push_back(component);
            }
        }
        return all;
    }
};

}  // namespace Kestrel
