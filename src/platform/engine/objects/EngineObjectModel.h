#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/di/IObjectModel.h"

namespace Kestrel::Engine {

class GameObject;
class Object;
class Runtime;
class Scene;

// The engine's object model as the dependency-injection container sees it (Di::IObjectModel): the
// root container gets it with Container::SetObjectModel(runtime.GetObjectModel()).
//  - Objects are handed over as the engine holds them: Di::ObjectPtr of a game object or component
//    (ObjectPtrOf), of a Scene handle for a whole scene (ObjectPtrOf(scene)); a null root means every
//    loaded scene; a template object stands for its prototype tree.
//  - "Held" objects (CreateGameObject, Instantiate) are in their place (under the parent, or at the
//    root of the active scene) but inactive in the hierarchy until Release: no Awake or OnEnable runs
//    before every Construct has.
//  - SetParent keeps the local pose; a null parent moves the object to the root of its scene.
//  - Destroy is the engine's Destroy: at the end of the frame.
// Failures (an object of another kind, a template that is not one) throw ArgumentException.
class EngineObjectModel final : public Di::IObjectModel {
public:
    explicit EngineObjectModel(Runtime& runtime) : runtime_(runtime) {}

    static Di::ObjectPtr ObjectPtrOf(Object& object);
    static Di::ObjectPtr ObjectPtrOf(const Scene& scene);
    // The game object behind an object of the model: itself, a component's object; null for others.
    static GameObject* GameObjectOf(const Di::ObjectPtr& object);
    // The components of `root`'s tree that a container injects, depth first, stopping at objects with
    // a context of their own (a component that is a Di::ISubContext), which go to `contexts`.
    // `ownContext`: the context of `root` itself, injecting its own tree (its object is then plain).
    static void CollectInjectables(GameObject& root, const Di::ISubContext* ownContext,
                                   std::vector<Di::ObjectPtr>& components,
                                   std::vector<Di::ISubContext*>& contexts);

    void GetComponentsInHierarchy(const Di::ObjectPtr& root, std::vector<Di::ObjectPtr>& out) override;
    void GetComponentsToInject(const Di::ObjectPtr& root, std::vector<Di::ObjectPtr>& components,
                               std::vector<Di::ISubContext*>& contexts) override;
    void GetComponents(const Di::ObjectPtr& gameObject, std::vector<Di::ObjectPtr>& out) override;
    Di::ObjectPtr CreateGameObject(const std::string& name, const Di::ObjectPtr& parent) override;
    void AddComponent(const Di::ObjectPtr& gameObject, const Di::ObjectPtr& component) override;
    Di::ObjectPtr Instantiate(const Di::ObjectPtr& prefab, const Di::ObjectPtr& parent) override;
    void Release(const Di::ObjectPtr& gameObject) override;
    void SetActive(const Di::ObjectPtr& gameObject, bool active) override;
    void SetParent(const Di::ObjectPtr& gameObject, const Di::ObjectPtr& parent) override;
    void Destroy(const Di::ObjectPtr& gameObject) override;

private:
    GameObject& Require(const Di::ObjectPtr& object, const char* what) const;

    Runtime& runtime_;
};

}  // namespace Kestrel::Engine
