/*
 * Gives the dependency-injection container a way to walk, build and change object trees through
 * ObjectPtr handles. Require turns a handle back into a game object, with a component standing for
 * the object it sits on, and throws for anything else; the two tree queries handle a scene or a
 * null root before they reach it. CreateGameObject marks its object as suspended, AddComponent can
 * then fill it, and Release lifts the mark and refreshes the hierarchy, which is when the object
 * may come alive.
 */
#include "platform/engine/objects/EngineObjectModel.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TransformChildren.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/scenes/SceneData.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"

namespace Kestrel::Engine {

namespace {

// Appends to `out` without clearing it, so several roots can be gathered into one list. The final
// `true` includes inactive objects, which need their components listed as well.
void AppendHierarchy(GameObject& root, std::vector<Di::ObjectPtr>& out) {
    root.VisitHierarchy(
        [&out](GameObject& object) {
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                out.push_back(EngineObjectModel::ObjectPtrOf(object.GetComponentAt(i)));
            }
            // Returning false would end the walk early.
            return true;
        },
        true);
}

// ISubContext is not a base of Component, so it has to be looked for with a dynamic_cast on each
// one. A destroyed context is passed over, and its object then counts as plain.
Di::ISubContext* SubContextOf(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (auto* context = dynamic_cast<Di::ISubContext*>(&component);
            context != nullptr && !component.IsDestroyed()) {
            return context;
        }
    }
    return nullptr;
}

}  // namespace

void EngineObjectModel::CollectInjectables(GameObject& root, const Di::ISubContext* ownContext,
                                           std::vector<Di::ObjectPtr>& components,
                                           std::vector<Di::ISubContext*>& contexts) {
    // A context other than `ownContext` ends this branch: neither the object's components nor its
    // children are collected, as they are left to that context. For a root A with its own context
    // and two children, B plain and C with a context, `components` receives those of A and B, and
    // `contexts` receives C's.
    if (Di::ISubContext* context = SubContextOf(root); context != nullptr && context != ownContext) {
        contexts.push_back(context);
        return;
    }
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        components.push_back(ObjectPtrOf(root.GetComponentAt(i)));
    }
    const Transform& transform = root.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        // Null is passed on because `ownContext` belongs to the root alone; any context further
        // down has to stop the descent.
        CollectInjectables(transform.GetChild(i).GetGameObject(), nullptr, components, contexts);
    }
}

void EngineObjectModel::GetComponentsToInject(const Di::ObjectPtr& root,
                                              std::vector<Di::ObjectPtr>& components,
                                              std::vector<Di::ISubContext*>& contexts) {
    // A dynamic_cast of a null pointer yields null, so a null root passes this test and reaches
    // the one for all loaded scenes.
    if (const auto* scene = dynamic_cast<const Scene*>(root.get())) {
        for (GameObject* object : scene->GetRootGameObjects()) {
            CollectInjectables(*object, nullptr, components, contexts);
        }
        return;
    }
    if (!root) {
        auto& scenes = runtime_.GetSceneManager();
        for (int i = 0; i < scenes.SceneCount(); ++i) {
            for (GameObject* object : scenes.GetSceneAt(i).GetRootGameObjects()) {
                CollectInjectables(*object, nullptr, components, contexts);
            }
        }
        return;
    }
    CollectInjectables(Require(root, "a root"), nullptr, components, contexts);
}

// Shares ownership with the pointers that already hold the object. It must therefore be owned by a
// shared_ptr at this point; calling this from the object's constructor would throw
// std::bad_weak_ptr.
Di::ObjectPtr EngineObjectModel::ObjectPtrOf(Object& object) {
    return std::static_pointer_cast<Di::IObject>(object.shared_from_this());
}

// Each call wraps a fresh copy of the handle, so two results for the same scene are different
// pointers and cannot be matched by address.
Di::ObjectPtr EngineObjectModel::ObjectPtrOf(const Scene& scene) {
    return std::make_shared<Scene>(scene);
}

GameObject* EngineObjectModel::GameObjectOf(const Di::ObjectPtr& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object.get())) {
        return gameObject;
    }
    if (auto* component = dynamic_cast<Component*>(object.get())) {
        // The component must already be attached, since GetGameObject dereferences its object
        // pointer.
        return &component->GetGameObject();
    }
    return nullptr;
}

// A null handle is rejected like one of the wrong kind. `what` completes the message, as in "was
// given a parent that is no game object or component".
GameObject& EngineObjectModel::Require(const Di::ObjectPtr& object, const char* what) const {
    GameObject* found = GameObjectOf(object);
    if (found == nullptr) {
        throw ArgumentException(
            fmt::format("The object model was given {} that is no game object or component", what));
    }
    return *found;
}

void EngineObjectModel::GetComponentsInHierarchy(const Di::ObjectPtr& root, std::vector<Di::ObjectPtr>& out) {
    if (const auto* scene = dynamic_cast<const Scene*>(root.get())) {
        for (GameObject* object : scene->GetRootGameObjects()) {
            AppendHierarchy(*object, out);
        }
        return;
    }
    if (!root) {
        auto& scenes = runtime_.GetSceneManager();
        for (int i = 0; i < scenes.SceneCount(); ++i) {
            for (GameObject* object : scenes.GetSceneAt(i).GetRootGameObjects()) {
                AppendHierarchy(*object, out);
            }
        }
        return;
    }
    AppendHierarchy(Require(root, "a root"), out);
}

void EngineObjectModel::GetComponents(const Di::ObjectPtr& gameObject, std::vector<Di::ObjectPtr>& out) {
    GameObject& object = Require(gameObject, "an object");
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        out.push_back(ObjectPtrOf(object.GetComponentAt(i)));
    }
}

Di::ObjectPtr EngineObjectModel::CreateGameObject(const std::string& name, const Di::ObjectPtr& parent) {
    auto object = GameObject::Make(runtime_, name);
    // Must be set before RefreshHierarchy below, or the object could be treated as active before
    // the container has added and injected its components.
    object->suspended_ = true;
    if (parent) {
        GameObject& under = Require(parent, "a parent");
        if (under.IsDestroyed() || under.IsBeingDestroyed()) {
            throw InvalidOperationException("Cannot create an object under a destroyed parent");
        }
        // The parent's list shares ownership of the child, while the link back is a plain pointer,
        // so the two do not keep each other alive.
        object->parent_ = &under;
        under.children_.push_back(object);
        NotifyTransformChildrenChanged(under);
    } else {
        SceneData* scene = runtime_.GetSceneManager().ActiveSceneData();
        object->scene_ = scene;
        scene->AddRoot(object);
    }
    // Comes after the object is linked, because its state depends on where it sits.
    runtime_.GetLifecycle().RefreshHierarchy(*object);
    return object;
}

void EngineObjectModel::AddComponent(const Di::ObjectPtr& gameObject, const Di::ObjectPtr& component) {
    auto engineComponent = std::dynamic_pointer_cast<Component>(component);
    // A component belongs to one object for good, so one that already has an object is refused, as
    // are null and objects that are no Component.
    if (!engineComponent || engineComponent->gameObject_ != nullptr) {
        throw ArgumentException("The object model can only attach a new engine component");
    }
    Require(gameObject, "an object").AttachComponent(std::move(engineComponent));
}

Di::ObjectPtr EngineObjectModel::Instantiate(const Di::ObjectPtr& prefab, const Di::ObjectPtr& parent) {
    const GameObject& original = Require(prefab, "a template");
    InstantiateOptions options;
    if (parent) {
        options.parent = &Require(parent, "a parent").GetTransform();
    }
    return InstantiateAccess::Place(original, options);
}

void EngineObjectModel::Release(const Di::ObjectPtr& gameObject) {
    GameObject& object = Require(gameObject, "an object");
    // Makes a repeated call, or one for an object that was never held, do nothing. The flag is
    // cleared before the refresh so that the refresh sees the object as free.
    if (!object.suspended_ || object.IsDestroyed()) {
        return;
    }
    object.suspended_ = false;
    runtime_.GetLifecycle().RefreshHierarchy(object);
}

void EngineObjectModel::SetActive(const Di::ObjectPtr& gameObject, bool active) {
    Require(gameObject, "an object").SetActive(active);
}

void EngineObjectModel::SetParent(const Di::ObjectPtr& gameObject, const Di::ObjectPtr& parent) {
    Transform* under = parent ? &Require(parent, "a parent").GetTransform() : nullptr;
    Require(gameObject, "an object").GetTransform().SetParent(under, false);
}

void EngineObjectModel::Destroy(const Di::ObjectPtr& gameObject) {
    GameObject& object = Require(gameObject, "an object");
    Object::Destroy(&object);
}

}  // namespace Kestrel::Engine
