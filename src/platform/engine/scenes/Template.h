#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

class GameObject;
class Object;
class Runtime;
class Transform;
struct ObjectTree;

// A loaded template (what the engine calls a prefab): a prototype tree of objects built from its file,
// never awakened, never updated and outside physics, whose components can be read like any others.
// Instantiate copies it (or one of its objects with what is below) into a scene.
class Template {
public:
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Key() const { return key_; }
    // The file it came from, for messages.
    const std::string& Source() const;
    GameObject& Root() const { return *root_; }

private:
    friend class TemplateLibrary;
    friend class ObjectTreeBuilder;
    friend struct InstantiateAccess;

    Template(std::string key, std::shared_ptr<const ObjectTree> tree)
        : key_(std::move(key)), tree_(std::move(tree)) {}

    std::string key_;
    std::shared_ptr<const ObjectTree> tree_;
    std::shared_ptr<GameObject> root_;
    std::unordered_map<std::int64_t, Object*> ids_;
};

// Runs on a new instance after it is built and placed, before any of its components awakes: the
// dependency-injection container's instantiator calls Construct on the components here. The instance
// is in its scene but not yet active in the hierarchy while this runs.
using BeforeAwake = std::function<void(GameObject& instance)>;

struct InstantiateOptions {
    // Null: the root of the active scene.
    Transform* parent = nullptr;
    // With a parent: keep the original's world pose (true) or its local pose under the parent (false).
    bool worldPositionStays = false;
    // World position and rotation of the copy, instead of the original's.
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    BeforeAwake beforeAwake;
};

// The two halves of Instantiate, for the object model: a copy built, placed and held inactive
// (nothing awakes), then released.
struct InstantiateAccess {
    static std::shared_ptr<GameObject> Place(const GameObject& original, const InstantiateOptions& options);
    static void Release(GameObject& copy);
    // A game object outside any scene with `original`'s name, active flag, layer and tag, for
    // copies of live trees.
    static std::shared_ptr<GameObject> MakeObjectLike(const GameObject& original);
    static void Adopt(GameObject& parent, std::shared_ptr<GameObject> child);

private:
    static std::shared_ptr<GameObject> CopyLiveTree(const GameObject& original);
};

// Copies an object, with its children, as the engine's Instantiate: the copy is named after the
// original with "(Clone)", references inside the copied part point at the copies, and references to
// anything else point where the original's do.
//  - A template object is built again from its file (its prototype is never changed).
//  - A live object (of a loaded scene, or made in code) is copied as it is now: names, active flags,
//    layers, tags, local poses, components (each of a registered class, with its enabled flag) and
//    their editor fields with their current values. What is not an editor field (state a component
//    builds for itself) starts afresh: the copy wakes like a new object. A component of a class that
//    is not registered, or a destroyed original, throws ArgumentException.
// The copy's Awake and OnEnable run before this returns when it lands active; options.beforeAwake
// (the container's injection) runs first.
GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options = {});
GameObject& Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace = false);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// The same for a component of a template object: copies its object and returns the copy's component.
template <class T>
T& Instantiate(const T& original, const InstantiateOptions& options = {});
template <class T>
T& Instantiate(const T& original, Transform* parent, bool instantiateInWorldSpace = false);
template <class T>
T& Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace Kestrel::Engine

#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Engine {

Component& CorrespondingComponent(const Component& original, GameObject& copy);

template <class T>
T& Instantiate(const T& original, const InstantiateOptions& options) {
    const Component& component = original;
    GameObject& copy = Instantiate(component.GetGameObject(), options);
    return dynamic_cast<T&>(CorrespondingComponent(component, copy));
}

template <class T>
T& Instantiate(const T& original, Transform* parent, bool instantiateInWorldSpace) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = instantiateInWorldSpace;
    return Instantiate(original, options);
}

template <class T>
T& Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

}  // namespace Kestrel::Engine
