#include "platform/engine/scenes/Template.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ObjectTree.h"
#include "platform/engine/scenes/ObjectTreeBuilder.h"
#include "platform/engine/scenes/SceneData.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

Template::~Template() = default;

const std::string& Template::Source() const {
    return tree_->source;
}

std::shared_ptr<GameObject> InstantiateAccess::Place(const GameObject& original,
                                                     const InstantiateOptions& options) {
    Template* owner = original.template_;
    if (owner == nullptr || original.sourceNode_ == nullptr) {
        throw ArgumentException(
            fmt::format("\"{}\" is not an object of a template; only template objects can be instantiated",
                        original.Name()));
    }
    Runtime& runtime = original.OwnerRuntime();
    GameObject* parent = options.parent != nullptr ? &options.parent->GetGameObject() : nullptr;
    if (parent != nullptr && (parent->IsDestroyed() || parent->IsBeingDestroyed())) {
        throw InvalidOperationException("Cannot instantiate under a destroyed parent");
    }
    if (parent != nullptr && parent->IsTemplate()) {
        throw ArgumentException("Cannot instantiate under a template object");
    }
    const auto& node = *static_cast<const ObjectNode*>(original.sourceNode_);
    ObjectTreeBuilder builder(runtime, *owner->tree_, nullptr, &owner->ids_);
    std::shared_ptr<GameObject> copy = builder.Add(node);
    builder.Finish();
    copy->name_ = original.Name() + "(Clone)";

    const Transform& source = original.GetTransform();
    Transform& transform = *copy->transform_;
    const bool keepWorld = parent == nullptr || options.worldPositionStays;
    copy->suspended_ = true;
    if (parent != nullptr) {
        copy->parent_ = parent;
        parent->children_.push_back(copy);
    } else {
        SceneData* scene = runtime.GetSceneManager().ActiveSceneData();
        copy->scene_ = scene;
        scene->AddRoot(copy);
    }
    runtime.GetLifecycle().RefreshHierarchy(*copy);
    if (keepWorld || options.position || options.rotation) {
        const Vector3 position =
            options.position.value_or(keepWorld ? source.Position() : transform.Position());
        const Quaternion rotation =
            options.rotation.value_or(keepWorld ? source.Rotation() : transform.Rotation());
        transform.SetPositionAndRotation(position, rotation);
    }
    return copy;
}

void InstantiateAccess::Release(GameObject& copy) {
    if (!copy.suspended_ || copy.IsDestroyed()) {
        return;
    }
    copy.suspended_ = false;
    copy.OwnerRuntime().GetLifecycle().RefreshHierarchy(copy);
}

GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options) {
    std::shared_ptr<GameObject> copy = InstantiateAccess::Place(original, options);
    if (options.beforeAwake) {
        try {
            options.beforeAwake(*copy);
        } catch (...) {
            Object::DestroyImmediate(copy.get());
            throw;
        }
    }
    InstantiateAccess::Release(*copy);
    return *copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = instantiateInWorldSpace;
    return Instantiate(original, options);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

Component& CorrespondingComponent(const Component& original, GameObject& copy) {
    const GameObject& object = original.GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (&object.GetComponentAt(i) == &original) {
            return copy.GetComponentAt(i);
        }
    }
    throw ArgumentException("The component is not on its object");
}

}  // namespace Kestrel::Engine
