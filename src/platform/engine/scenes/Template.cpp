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

struct InstantiateAccess {
    static GameObject& Run(const GameObject& original, const InstantiateOptions& options) {
        Template* owner = original.template_;
        if (owner == nullptr || original.sourceNode_ == nullptr) {
            throw ArgumentException(fmt::format(
                "\"{}\" is not an object of a template; only template objects can be instantiated",
                original.Name()));
        }
        Runtime& runtime = original.OwnerRuntime();
        const auto& node = *static_cast<const ObjectNode*>(original.sourceNode_);
        ObjectTreeBuilder builder(runtime, *owner->tree_, nullptr, &owner->ids_);
        std::shared_ptr<GameObject> copy = builder.Add(node);
        builder.Finish();
        copy->name_ = original.Name() + "(Clone)";

        GameObject* parent = options.parent != nullptr ? &options.parent->GetGameObject() : nullptr;
        if (parent != nullptr && (parent->IsDestroyed() || parent->IsBeingDestroyed())) {
            runtime.GetLifecycle().Discard(*copy);
            throw InvalidOperationException("Cannot instantiate under a destroyed parent");
        }
        if (parent != nullptr && parent->IsTemplate()) {
            runtime.GetLifecycle().Discard(*copy);
            throw ArgumentException("Cannot instantiate under a template object");
        }
        const Transform& source = original.GetTransform();
        Transform& transform = *copy->transform_;
        const bool keepWorld = parent == nullptr || options.worldPositionStays;
        const Vector3 worldPosition = options.position.value_or(source.Position());
        const Quaternion worldRotation = options.rotation.value_or(source.Rotation());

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
            const Vector3 position = keepWorld || options.position ? worldPosition : transform.Position();
            const Quaternion rotation = keepWorld || options.rotation ? worldRotation : transform.Rotation();
            transform.SetPositionAndRotation(position, rotation);
        }
        if (options.beforeAwake) {
            try {
                options.beforeAwake(*copy);
            } catch (...) {
                Object::DestroyImmediate(copy.get());
                throw;
            }
        }
        copy->suspended_ = false;
        runtime.GetLifecycle().RefreshHierarchy(*copy);
        return *copy;
    }
};

GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options) {
    return InstantiateAccess::Run(original, options);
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
