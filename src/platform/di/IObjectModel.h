#pragma once

#include <memory>
#include <string>
#include <vector>

// The seam between the container and the engine's object model (scenes, game objects, components,
// templates). The container never sees engine types: it holds everything of the object model as
// ObjectPtr and asks IObjectModel for the few things it does with them. The engine implements
// IObjectModel once and hands it to the root container (Container::SetObjectModel); sub-containers
// inherit it. This header depends on the standard library only, so the engine can implement it
// without linking the container.
//
// What uses it:
//   Bind<T>().FromComponentInHierarchy()          GetComponentsInHierarchy of the container's hierarchy root
//   Bind<T>().FromNewComponentOnNewGameObject()   CreateGameObject, AddComponent, Construct, Release
//   Bind<T>().FromComponentInNewPrefab(template)  Instantiate, Construct on every component, Release
//   Instantiator::InstantiatePrefab...            the same as the line above
//   Instantiator::Inject(root)                    GetComponentsToInject, Construct on each
//   object memory pools                           the above, plus SetActive, SetParent and Destroy
//
// "Construct": a component class that declares a method `Construct(...)` receives its dependencies
// through it. The container finds the method through a registry keyed by the component's dynamic
// type, so every such class must be registered once at start-up with Di::RegisterConstruct<T>()
// (platform/di/Construct.h; a no-op for classes without Construct). The place that registers
// component classes by type name for scenes and templates is the natural caller.
namespace Kestrel::Di {

// The root that the object model's classes share with the container: scenes, game objects,
// templates and components derive from it publicly, so that the container can hold any of them
// and cast a found component to the contract it was asked for (dynamic_cast needs a common
// polymorphic base). It adds nothing else.
class IObject {
public:
    virtual ~IObject() = default;
};
using ObjectPtr = std::shared_ptr<IObject>;

class Container;

// An object of the model that brings a container of its own for itself and what is below it (the
// engine's per-object context). A container injecting a tree hands such an object over instead of
// injecting it: Build makes the object's container below the injecting one (installed, its own
// tree injected); Start runs its lifecycle, at once when the injecting container has started,
// else when whoever starts that container starts it.
class ISubContext {
public:
    virtual ~ISubContext() = default;
    virtual void Build(Container& parent) = 0;
    virtual void Start() = 0;
};

// Wherever a game object is expected, a component stands for the game object it is on. Wherever a
// "root" is expected, a scene stands for all its objects; an empty root means every loaded scene.
class IObjectModel {
public:
    virtual ~IObjectModel() = default;

    // Appends every component of `root` and of everything below it, inactive objects included:
    // depth first, an object's own components (in their order) before its children (in sibling
    // order). The container takes the first one that casts to what it looks for.
    virtual void GetComponentsInHierarchy(const ObjectPtr& root, std::vector<ObjectPtr>& out) = 0;

    // What a container injects under `root`: the components GetComponentsInHierarchy gives, except
    // those of objects with a context of their own and everything below them; those contexts (the
    // nearest ones, in the same order) go to `contexts`. A model without such contexts gives every
    // component.
    virtual void GetComponentsToInject(const ObjectPtr& root, std::vector<ObjectPtr>& components,
                                       std::vector<ISubContext*>& contexts) {
        (void)contexts;
        GetComponentsInHierarchy(root, components);
    }

    // Appends the components of one game object only, in their order.
    virtual void GetComponents(const ObjectPtr& gameObject, std::vector<ObjectPtr>& out) = 0;

    // A new empty game object named `name` under `parent` (empty: the active scene's root level),
    // returned held: nothing added to it wakes (Awake, OnEnable) before Release.
    virtual ObjectPtr CreateGameObject(const std::string& name, const ObjectPtr& parent) = 0;

    // Attaches `component`, made by the container with its default constructor, to `gameObject`.
    virtual void AddComponent(const ObjectPtr& gameObject, const ObjectPtr& component) = 0;

    // A fresh copy of the template `prefab` (its whole tree) under `parent`, returned held like
    // CreateGameObject. Returns the new root game object.
    virtual ObjectPtr Instantiate(const ObjectPtr& prefab, const ObjectPtr& parent) = 0;

    // Ends the hold of an object made by CreateGameObject or Instantiate. The container calls it
    // after every Construct of the new tree has run, so components wake with their dependencies.
    virtual void Release(const ObjectPtr& gameObject) = 0;

    virtual void SetActive(const ObjectPtr& gameObject, bool active) = 0;
    // Re-parents keeping the local placement (not the world pose).
    virtual void SetParent(const ObjectPtr& gameObject, const ObjectPtr& parent) = 0;
    // Destroys the game object (at the end of the frame, as the engine destroys objects).
    virtual void Destroy(const ObjectPtr& gameObject) = 0;
};

}  // namespace Kestrel::Di
