#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Object.h"

namespace Kestrel::Engine {

class Collider;
class Collider2D;
class Scene;
class SceneData;
class Template;
class Transform;

// A node of a scene: a name, an active flag, a layer, a tag, a transform (always its first
// component), other components and children in sibling order.
//
// Component queries find components whether they are enabled or not; "inactive" in their
// parameters refers to objects: without includeInactive, objects that are not active in the
// hierarchy are skipped (and so are all their children).
class GameObject final : public Object {
    struct Private {
        explicit Private() = default;
    };

public:
    GameObject(Private, Runtime& runtime, std::string name);
    ~GameObject() override;

    // A new active object at the root of the current runtime's active scene.
    static GameObject& Create(std::string name = "New Game Object");
    // A new active object under `parent` with an identity local pose, or at the root of the active
    // scene when `parent` is null.
    static GameObject& Create(std::string name, Transform* parent);
    static GameObject& Create(std::string name, const Scene& scene);

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    Runtime& OwnerRuntime() const override { return *runtime_; }
    Transform& GetTransform() const { return *transform_; }
    // The loaded scene the object is in; an invalid scene for template objects.
    Scene GetScene() const;
    // Part of a template's prototype: never awakened, never updated, not in physics.
    bool IsTemplate() const { return template_ != nullptr; }
    Template* OwnerTemplate() const { return template_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and all its parents.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // 0..31; anything else throws ArgumentOutOfRangeException.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    // The tag must be defined (TagsAndLayers); an unknown tag throws ArgumentException.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Adds a component; on an active object of a loaded scene its Awake and OnEnable run before this
    // returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }
    // Clears `results`, then adds every T of this object in component order.
    template <class T>
    void GetComponents(std::vector<T*>& results) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> results;
        GetComponents<T>(results);
        return results;
    }
    // On this object, then its parents, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& results, bool includeInactive = false) const;
    // On this object, then its children depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& results, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> results;
        GetComponentsInChildren<T>(results, includeInactive);
        return results;
    }

    std::size_t ComponentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

    // Over every loaded scene, in scene order, each depth first.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& results, bool includeInactive = false);
    // The first active object with this name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& results);

    // Visits this object and its descendants depth first; `visit` returns false to stop. Returns
    // false when stopped.
    template <class F>
    bool VisitHierarchy(F&& visit, bool includeInactive = true) const;

private:
    friend class Lifecycle;
    friend class Transform;
    friend class SceneData;
    friend class SceneManager;
    friend class ObjectTreeBuilder;
    friend class Template;
    friend struct InstantiateAccess;
    friend class EngineObjectModel;
    friend class Collider;
    friend class Collider2D;

    static std::shared_ptr<GameObject> Make(Runtime& runtime, std::string name);
    void AttachComponent(std::shared_ptr<Component> component);
    static bool ForEachLoaded(bool includeInactive, bool (*visit)(GameObject&, void*), void* context);

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Held inactive while a new tree is being placed and injected, before its first Awake.
    bool suspended_ = false;
    SceneData* scene_ = nullptr;
    Template* template_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    // Colliders in physics; told when the transform moves.
    std::vector<Collider*> liveColliders_;
    std::vector<Collider2D*> liveColliders2D_;
    // Where the object was described, so that template objects can be instantiated.
    const void* sourceNode_ = nullptr;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "Every object has exactly one transform");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
}

// A component as T. A final T is matched by its exact type, which costs a type comparison where a
// dynamic_cast walks the class hierarchy: GetComponent of the engine's own classes is on every
// frame's path.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* found = ComponentCast<T>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& results) const {
    results.clear();
    for (const auto& component : components_) {
        if (auto* found = ComponentCast<T>(component.get())) {
            results.push_back(found);
        }
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) {
            continue;
        }
        if (auto* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInParent(std::vector<T*>& results, bool includeInactive) const {
    results.clear();
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) {
            continue;
        }
        for (const auto& component : object->components_) {
            if (auto* found = ComponentCast<T>(component.get())) {
                results.push_back(found);
            }
        }
    }
}

template <class F>
bool GameObject::VisitHierarchy(F&& visit, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return true;
    }
    if (!visit(const_cast<GameObject&>(*this))) {
        return false;
    }
    for (const auto& child : children_) {
        if (!child->VisitHierarchy(visit, includeInactive)) {
            return false;
        }
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitHierarchy(
        [&result](GameObject& object) {
            result = object.GetComponent<T>();
            return result == nullptr;
        },
        includeInactive);
    return result;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& results, bool includeInactive) const {
    results.clear();
    VisitHierarchy(
        [&results](GameObject& object) {
            for (const auto& component : object.components_) {
                if (auto* found = ComponentCast<T>(component.get())) {
                    results.push_back(found);
                }
            }
            return true;
        },
        includeInactive);
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* result = nullptr;
    ForEachLoaded(
        includeInactive,
        [](GameObject& object, void* context) {
            auto* found = object.GetComponent<T>();
            *static_cast<T**>(context) = found;
            return found == nullptr;
        },
        &result);
    return result;
}

template <class T>
void GameObject::FindObjectsOfType(std::vector<T*>& results, bool includeInactive) {
    results.clear();
    ForEachLoaded(
        includeInactive,
        [](GameObject& object, void* context) {
            auto& out = *static_cast<std::vector<T*>*>(context);
            for (const auto& component : object.components_) {
                if (auto* found = ComponentCast<T>(component.get())) {
                    out.push_back(found);
                }
            }
            return true;
        },
        &results);
}

// Component's shortcuts, defined here where GameObject is complete.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& component) const {
    return gameObject_->TryGetComponent<T>(component);
}
template <class T>
void Component::GetComponents(std::vector<T*>& results) const {
    gameObject_->GetComponents<T>(results);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& results, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(results, includeInactive);
}

}  // namespace Kestrel::Engine
