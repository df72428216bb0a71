/*
 * Creates game objects, places them under a parent or at the root of a scene, and searches the
 * loaded scenes for them. Make builds a bare object with its Transform, and the Create overloads
 * link it and then call Lifecycle's RefreshHierarchy, in that order, because the object's state
 * depends on its place. SetActive and AttachComponent likewise change the data first and tell
 * Lifecycle afterwards. Find and the tag searches all run through ForEachLoaded, while
 * NotifyTransformChildrenChanged tells a parent's components about a new child.
 */
#include "platform/engine/objects/GameObject.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TransformChildren.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/scenes/SceneData.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

GameObject::GameObject(Private, Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children before components, components in reverse, so that nothing outlives what it sits on.
    children_.clear();
    // Popped one at a time because clear() promises no order of destruction. The Transform, which
    // Make puts in first, goes last.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

// The result is not linked to anything yet: the caller has to place it and keep the shared_ptr
// until then. The Transform bypasses AttachComponent, so Lifecycle hears nothing of it here; with
// no message bits and started_ set, it asks for neither per-frame callbacks nor a Start.
std::shared_ptr<GameObject> GameObject::Make(Runtime& runtime, std::string name) {
    auto object = std::make_shared<GameObject>(Private{}, runtime, std::move(name));
    auto transform = std::make_shared<Transform>();
    transform->messages_ = 0;
    transform->started_ = true;
    // Both raw pointers are taken before the move below, which leaves `transform` null.
    transform->gameObject_ = object.get();
    object->transform_ = transform.get();
    object->components_.push_back(std::move(transform));
    return object;
}

GameObject& GameObject::Create(std::string name) {
    return Create(std::move(name), static_cast<Transform*>(nullptr));
}

// With a parent, the new object joins the parent's runtime; without one, it goes to the active
// scene of Runtime::Current().
GameObject& GameObject::Create(std::string name, Transform* parent) {
    if (parent != nullptr) {
        auto& parentObject = parent->GetGameObject();
        if (parentObject.IsDestroyed() || parentObject.IsBeingDestroyed()) {
            throw InvalidOperationException("Cannot create an object under a destroyed parent");
        }
        // This local shared_ptr keeps the object alive while the callbacks below run. The caller
        // gets a plain reference, which is valid only as long as the tree holds the object.
        auto object = Make(parentObject.OwnerRuntime(), std::move(name));
        object->parent_ = &parentObject;
        parentObject.children_.push_back(object);
        // Refreshed before the parent's components are notified, so that their handlers find the
        // child in its final state.
        parentObject.OwnerRuntime().GetLifecycle().RefreshHierarchy(*object);
        NotifyTransformChildrenChanged(parentObject);
        return *object;
    }
    return Create(std::move(name), Runtime::Current().GetSceneManager().GetActiveScene());
}

GameObject& GameObject::Create(std::string name, const Scene& scene) {
    SceneData* data = scene.Data();
    if (data == nullptr) {
        throw ArgumentException("Cannot create an object in an invalid scene");
    }
    Runtime& runtime = scene.manager_->OwnerRuntime();
    auto object = Make(runtime, std::move(name));
    object->scene_ = data;
    data->AddRoot(object);
    runtime.GetLifecycle().RefreshHierarchy(*object);
    return *object;
}

Scene GameObject::GetScene() const {
    // An object without scene data gives a Scene with handle 0.
    return Scene(&runtime_->GetSceneManager(), scene_ != nullptr ? scene_->Handle() : 0);
}

void GameObject::SetActive(bool active) {
    // Setting the same value again triggers no refresh. A destroyed object still records a new
    // flag but goes no further.
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    if (IsDestroyed()) {
        return;
    }
    runtime_->GetLifecycle().RefreshHierarchy(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= TagsAndLayers::LayerCount) {
        throw ArgumentOutOfRangeException(fmt::format("Layer {} is out of range 0..31", layer));
    }
    layer_ = layer;
}

void GameObject::SetTag(std::string_view tag) {
    if (!runtime_->GetTagsAndLayers().HasTag(tag)) {
        throw ArgumentException(fmt::format("Tag: {} is not defined.", tag));
    }
    // Copied, so the caller's view need not outlive the call.
    tag_ = std::string(tag);
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    if (IsDestroyed()) {
        throw InvalidOperationException(
            fmt::format("Cannot add a component to the destroyed object \"{}\"", name_));
    }
    // The back pointer has to be set before OnComponentAdded, because the component reaches its
    // runtime and transform through it.
    component->gameObject_ = this;
    // Refers to the component, not to its slot in the vector, so it stays valid after the move and
    // if a callback adds more components and the vector grows.
    Component& added = *component;
    components_.push_back(std::move(component));
    runtime_->GetLifecycle().OnComponentAdded(added);
}

// Visits the scenes in index order and stops everything, including the remaining scenes, as soon
// as `visit` returns false. The visitor is a plain function pointer, so lambdas passed here cannot
// capture and receive their state through `context`.
bool GameObject::ForEachLoaded(bool includeInactive, bool (*visit)(GameObject&, void*), void* context) {
    auto& manager = Runtime::Current().GetSceneManager();
    const int count = manager.SceneCount();
    for (int i = 0; i < count; ++i) {
        const Scene scene = manager.GetSceneAt(i);
        for (const auto& root : scene.Data()->Roots()) {
            const bool completed = root->VisitHierarchy(
                [visit, context](GameObject& object) { return visit(object, context); }, includeInactive);
            if (!completed) {
                return false;
            }
        }
    }
    return true;
}

// Returns the first active object whose whole name matches exactly, or null. A name containing
// slashes is not split into a path.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* result = nullptr;
    struct Search {
        std::string_view name;
        GameObject** result;
    } search{name, &result};
    ForEachLoaded(
        false,
        [](GameObject& object, void* context) {
            auto& s = *static_cast<Search*>(context);
            if (object.Name() == s.name) {
                *s.result = &object;
                return false;
            }
            return true;
        },
        &search);
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    struct Search {
        std::string_view tag;
        GameObject** result;
    } search{tag, &result};
    ForEachLoaded(
        false,
        [](GameObject& object, void* context) {
            auto& s = *static_cast<Search*>(context);
            if (object.CompareTag(s.tag)) {
                *s.result = &object;
                return false;
            }
            return true;
        },
        &search);
    return result;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& results) {
    // Earlier contents are dropped, so no match leaves the list empty.
    results.clear();
    struct Search {
        std::string_view tag;
        std::vector<GameObject*>* results;
    } search{tag, &results};
    ForEachLoaded(
        false,
        [](GameObject& object, void* context) {
            auto& s = *static_cast<Search*>(context);
            if (object.CompareTag(s.tag)) {
                s.results->push_back(&object);
            }
            // Keeps going after a match, unlike FindWithTag, to collect them all.
            return true;
        },
        &search);
}

}  // namespace Kestrel::Engine

namespace Kestrel::Engine {

void NotifyTransformChildrenChanged(GameObject& object) {
    if (object.IsDestroyed() || object.IsBeingDestroyed()) {
        return;
    }
    // The count is read again on each pass because a handler may change the component list.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* handler = dynamic_cast<ITransformChildrenHandler*>(&object.GetComponentAt(i))) {
            // Caught per handler, so that one that throws does not keep the remaining ones from
            // being told.
            try {
                handler->OnTransformChildrenChanged();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }
}

}  // namespace Kestrel::Engine
