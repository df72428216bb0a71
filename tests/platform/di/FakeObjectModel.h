/*
 * Keeps an in-memory tree of game objects and components for tests that need the engine's object
 * model. Parents own children and components through shared pointers, and the links back up are
 * weak, so dropping a root frees its tree. The model adds, copies, moves and removes nodes and
 * logs those steps by object name. What CreateGameObject or Instantiate returns has not woken yet:
 * the caller fills and places it, then Release runs Awake over its active part, and each component
 * records whether it was constructed by then.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/di/IObjectModel.h"

namespace Kestrel::Testing {

using Di::IObject;
using Di::IObjectModel;
using Di::ObjectPtr;

struct FakeGameObject;

// A component of the double: knows its game object, and whether it had its dependencies when it woke.
class FakeComponent : public IObject {
public:
    // Lets the model copy a component it knows only by this base, without losing the derived type.
    virtual std::shared_ptr<FakeComponent> Clone() const = 0;
    // A component without dependencies counts as constructed; one that needs some overrides this
    // to test for them.
    virtual bool IsConstructed() const { return true; }
    void Awake() {
        ++awakeCount;
        // Sampled at the moment of waking, so dependencies that arrive later do not turn the flag
        // true.
        constructedWhenAwake = IsConstructed();
    }

    // Weak because the game object owns its components; a strong link back would keep both alive
    // for good.
    std::weak_ptr<FakeGameObject> gameObject;
    int awakeCount = 0;
    bool constructedWhenAwake = false;
};

// T must be the class deriving from this template: Clone casts itself to T and runs T's copy
// constructor, so T's own fields are carried over.
template <class T>
class FakeComponentOf : public FakeComponent {
public:
    std::shared_ptr<FakeComponent> Clone() const override {
        auto copy = std::make_shared<T>(static_cast<const T&>(*this));
        // The copy constructor also took the source's owner and wake count. The clone starts with
        // neither, and CloneInto sets the new owner.
        copy->gameObject.reset();
        copy->awakeCount = 0;
        return copy;
    }
};

// Has to be created through make_shared: on an object no shared_ptr owns, weak_from_this is empty
// and components and children would get no link back.
struct FakeGameObject : IObject, std::enable_shared_from_this<FakeGameObject> {
    std::string name;
    bool active = true;
    bool held = false;
    std::weak_ptr<FakeGameObject> parent;
    std::vector<std::shared_ptr<FakeGameObject>> children;
    std::vector<std::shared_ptr<FakeComponent>> components;

    template <class T>
    std::shared_ptr<T> Add() {
        auto component = std::make_shared<T>();
        component->gameObject = weak_from_this();
        // Attaching does not wake the component, so one placed by hand keeps an awakeCount of 0.
        components.push_back(component);
        return component;
    }
    std::shared_ptr<FakeGameObject> AddChild(std::string childName, bool childActive = true) {
        auto child = std::make_shared<FakeGameObject>();
        child->name = std::move(childName);
        child->active = childActive;
        child->parent = weak_from_this();
        // Children stay in the order they were added, which fixes the order of searches, of waking
        // and of copies.
        children.push_back(child);
        return child;
    }
};

struct FakeScene : IObject {
    std::shared_ptr<FakeGameObject> root =
        std::make_shared<FakeGameObject>();  // holds the scene's root objects
};

// The engine's object model as the container sees it, with every call it gets written to `log`.
class FakeObjectModel final : public IObjectModel {
public:
    // This name shows up in log entries for objects placed without a parent, as in "create Badge
    // under (scene)".
    FakeObjectModel() { scene->root->name = "(scene)"; }

    // Accepts a game object, a component or a scene and gives the game object behind it; an empty
    // handle gives null. The raw pointer owns nothing and lasts only as long as the tree keeps the
    // object.
    static FakeGameObject* GameObjectOf(const ObjectPtr& object) {
        if (auto* gameObject = dynamic_cast<FakeGameObject*>(object.get())) {
            return gameObject;
        }
        if (auto* component = dynamic_cast<FakeComponent*>(object.get())) {
            return component->gameObject.lock().get();
        }
        if (auto* fakeScene = dynamic_cast<FakeScene*>(object.get())) {
            return fakeScene->root.get();
        }
        return nullptr;
    }
    // An empty parent means the scene root, so created and copied objects always hang somewhere in
    // the scene.
    FakeGameObject& Parent(const ObjectPtr& parent) {
        FakeGameObject* found = GameObjectOf(parent);
        return found != nullptr ? *found : *scene->root;
    }

    void GetComponentsInHierarchy(const ObjectPtr& root, std::vector<ObjectPtr>& out) override {
        Collect(root ? *GameObjectOf(root) : *scene->root, out);
    }
    void GetComponents(const ObjectPtr& gameObject, std::vector<ObjectPtr>& out) override {
        for (const auto& component : GameObjectOf(gameObject)->components) {
            out.push_back(component);
        }
    }
    ObjectPtr CreateGameObject(const std::string& name, const ObjectPtr& parent) override {
        log.push_back("create " + name + " under " + Parent(parent).name);
        auto created = Parent(parent).AddChild(name);
        // Left asleep here: the caller can still add a component and inject it before Release
        // wakes it.
        created->held = true;
        return created;
    }
    void AddComponent(const ObjectPtr& gameObject, const ObjectPtr& component) override {
        auto fake = std::dynamic_pointer_cast<FakeComponent>(component);
        FakeGameObject* target = GameObjectOf(gameObject);
        fake->gameObject = target->weak_from_this();
        target->components.push_back(fake);
    }
    ObjectPtr Instantiate(const ObjectPtr& prefab, const ObjectPtr& parent) override {
        FakeGameObject& original = *GameObjectOf(prefab);
        log.push_back("instantiate " + original.name + " under " + Parent(parent).name);
        auto copy = CloneInto(original, Parent(parent));
        copy->held = true;
        return copy;
    }
    void Release(const ObjectPtr& gameObject) override {
        FakeGameObject* released = GameObjectOf(gameObject);
        log.push_back("release " + released->name);
        released->held = false;
        // An inactive root wakes nothing, not even children that are active themselves.
        if (released->active) {
            Wake(*released);
        }
    }
    void SetActive(const ObjectPtr& gameObject, bool active) override {
        FakeGameObject* target = GameObjectOf(gameObject);
        log.push_back((active ? "activate " : "deactivate ") + target->name);
        // Only the flag changes; no Awake runs here, whichever way it is switched.
        target->active = active;
    }
    void SetParent(const ObjectPtr& gameObject, const ObjectPtr& parent) override {
        // Takes a share first, because the old parent's list may hold the last one and erasing it
        // would free the object in mid-move.
        auto moved = GameObjectOf(gameObject)->shared_from_this();
        if (auto old = moved->parent.lock()) {
            std::erase(old->children, moved);
        }
        FakeGameObject& target = Parent(parent);
        log.push_back("parent " + moved->name + " under " + target.name);
        moved->parent = target.weak_from_this();
        target.children.push_back(moved);
    }
    void Destroy(const ObjectPtr& gameObject) override {
        // Held until the end of this method; after that the object and its subtree go, unless
        // someone else still shares them.
        auto destroyed = GameObjectOf(gameObject)->shared_from_this();
        log.push_back("destroy " + destroyed->name);
        if (auto old = destroyed->parent.lock()) {
            std::erase(old->children, destroyed);
        }
    }

    // A template: a tree that belongs to no scene.
    static std::shared_ptr<FakeGameObject> MakeTemplate(std::string name) {
        auto root = std::make_shared<FakeGameObject>();
        root->name = std::move(name);
        return root;
    }

    std::shared_ptr<FakeScene> scene = std::make_shared<FakeScene>();
    // Entries in call order. Lookups and AddComponent write none, so a test can match the whole
    // list.
    std::vector<std::string> log;

private:
    // Depth first, an object's own components before its children's. The active flag is not looked
    // at, so components on inactive objects are found too.
    static void Collect(FakeGameObject& object, std::vector<ObjectPtr>& out) {
        for (const auto& component : object.components) {
            out.push_back(component);
        }
        for (const auto& child : object.children) {
            Collect(*child, out);
        }
    }
    static void Wake(FakeGameObject& object) {
        for (const auto& component : object.components) {
            component->Awake();
        }
        for (const auto& child : object.children) {
            // An inactive child cuts off its whole subtree, even active objects further down.
            if (child->active) {
                Wake(*child);
            }
        }
    }
    static std::shared_ptr<FakeGameObject> CloneInto(const FakeGameObject& original, FakeGameObject& parent) {
        // Copies the active flag along with the name, and since children are cloned in order,
        // child 0 of the copy matches child 0 of the original.
        auto copy = parent.AddChild(original.name, original.active);
        for (const auto& component : original.components) {
            auto cloned = component->Clone();
            cloned->gameObject = copy;
            copy->components.push_back(cloned);
        }
        for (const auto& child : original.children) {
            CloneInto(*child, *copy);
        }
        return copy;
    }
};

}  // namespace Kestrel::Testing
