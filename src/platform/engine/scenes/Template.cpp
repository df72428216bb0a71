/*
 * Copies a template object or a live object into a scene in two halves. Place builds the copy,
 * attaches it to a parent or to the active scene and holds it suspended; Release ends the hold,
 * and Instantiate runs beforeAwake between the two. Template objects are rebuilt from their parsed
 * tree by ObjectTreeBuilder. Live ones are copied in two passes: CopyLive makes the objects and
 * components and records each pair in a LiveCopyMap, then CopyLiveTree copies field values, using
 * that map to redirect references.
 */
#include "platform/engine/scenes/Template.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/ObjectTree.h"
#include "platform/engine/scenes/ObjectTreeBuilder.h"
#include "platform/engine/scenes/SceneData.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

Template::~Template() = default;

const std::string& Template::Source() const {
    return tree_->source;
}

namespace {

class LiveCopyMap final : public CopyMap {
public:
    // A null answer means that the object was not copied: it lies outside the tree, or was left
    // out as destroyed.
    Object* CopyOf(const Object* original) const override {
        const auto found = copies.find(original);
        return found != copies.end() ? found->second : nullptr;
    }
    std::unordered_map<const Object*, Object*> copies;
};

// One pair noted by the first pass, with its registry entry, so that the second pass needs no
// further lookup.
struct CopiedComponent {
    const Component* original;
    Component* copy;
    const ComponentType* type;
};

// The objects of a live tree and their components, built outside any scene (nothing wakes).
std::shared_ptr<GameObject> CopyLive(const GameObject& original, LiveCopyMap& map,
                                     std::vector<CopiedComponent>& components) {
    auto copy = InstantiateAccess::MakeObjectLike(original);
    map.copies.emplace(&original, copy.get());
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Transforms and components are mapped as well as objects, since a field may refer to any of
    // them.
    map.copies.emplace(&from, &to);
    const auto& registry = ComponentRegistry::Global();
    for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component& component = original.GetComponentAt(i);
        // The new object already has its transform, whose pose was copied above; adding it again
        // here would give it a second one.
        if (&component == &from || component.IsDestroyed()) {
            continue;
        }
        // typeid of the reference yields the dynamic class, so a derived component is looked up as
        // itself and not as Component.
        const ComponentType* type = registry.Find(std::type_index(typeid(component)));
        if (type == nullptr) {
            throw ArgumentException(fmt::format("Cannot copy \"{}\": its component {} is not registered",
                                                original.Name(), registry.NameOf(component)));
        }
        Component& added = type->add(*copy);
        if (!component.Enabled()) {
            added.SetEnabled(false);
        }
        map.copies.emplace(&component, &added);
        components.push_back(CopiedComponent{&component, &added, type});
    }
    // Children follow in sibling order, so the copies keep that order among themselves.
    for (int i = 0; i < from.ChildCount(); ++i) {
        const GameObject& child = from.GetChild(i).GetGameObject();
        if (child.IsDestroyed()) {
            continue;
        }
        auto childCopy = CopyLive(child, map, components);
        InstantiateAccess::Adopt(*copy, std::move(childCopy));
    }
    return copy;
}

}  // namespace

std::shared_ptr<GameObject> InstantiateAccess::MakeObjectLike(const GameObject& original) {
    auto copy = GameObject::Make(original.OwnerRuntime(), original.Name());
    copy->activeSelf_ = original.activeSelf_;
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    return copy;
}

// Links both directions: the parent shares ownership of the child, the child holds a plain pointer
// back. The hierarchy is not refreshed here; CopyLiveTree does that once for the whole tree.
void InstantiateAccess::Adopt(GameObject& parent, std::shared_ptr<GameObject> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

std::shared_ptr<GameObject> InstantiateAccess::CopyLiveTree(const GameObject& original) {
    if (original.IsDestroyed() || original.IsBeingDestroyed()) {
        throw ArgumentException(fmt::format("Cannot copy \"{}\": it is destroyed", original.Name()));
    }
    Runtime& runtime = original.OwnerRuntime();
    LiveCopyMap map;
    std::vector<CopiedComponent> components;
    // Declared outside the try block so that the handler can still reach a finished tree when
    // copying a field throws.
    std::shared_ptr<GameObject> copy;
    try {
        copy = CopyLive(original, map, components);
        // Fields once every object exists, so that references inside the tree find their copies.
        for (const CopiedComponent& c : components) {
            c.type->fields.CopyObject(c.type->fieldsOf(const_cast<Component&>(*c.original)),
                                      c.type->fieldsOf(*c.copy), map);
        }
    } catch (...) {
        if (copy) {
            runtime.GetLifecycle().Discard(*copy);
        }
        throw;
    }
    runtime.GetLifecycle().RefreshHierarchy(*copy);
    return copy;
}

// Checks run before anything is built, so a refused call leaves no half-made copy behind. The
// returned copy is attached but still suspended; it needs Release to become active.
std::shared_ptr<GameObject> InstantiateAccess::Place(const GameObject& original,
                                                     const InstantiateOptions& options) {
    Template* owner = original.template_;
    // Both are needed to rebuild an object: the template supplies the tree and ids, the source
    // node says which part of the tree to build.
    const bool fromTemplate = owner != nullptr && original.sourceNode_ != nullptr;
    if (original.IsTemplate() && !fromTemplate) {
        throw ArgumentException(
            fmt::format("\"{}\" is a template object that cannot be copied", original.Name()));
    }
    Runtime& runtime = original.OwnerRuntime();
    GameObject* parent = options.parent != nullptr ? &options.parent->GetGameObject() : nullptr;
    if (parent != nullptr && (parent->IsDestroyed() || parent->IsBeingDestroyed())) {
        throw InvalidOperationException("Cannot instantiate under a destroyed parent");
    }
    if (parent != nullptr && parent->IsTemplate()) {
        throw ArgumentException("Cannot instantiate under a template object");
    }
    std::shared_ptr<GameObject> copy;
    if (fromTemplate) {
        const auto& node = *static_cast<const ObjectNode*>(original.sourceNode_);
        // The builder gets the ids of the loaded prototype, which TemplateLibrary stored once the
        // template was complete.
        ObjectTreeBuilder builder(runtime, *owner->tree_, nullptr, &owner->ids_);
        copy = builder.Add(node);
        builder.Finish();
    } else {
        copy = CopyLiveTree(original);
    }
    // Only the top object is renamed. Copying "Crate" gives "Crate(Clone)", and copying that gives
    // "Crate(Clone)(Clone)".
    copy->name_ = original.Name() + "(Clone)";

    const Transform& source = original.GetTransform();
    Transform& transform = *copy->transform_;
    // Without a parent the original's world pose is used whatever worldPositionStays says.
    const bool keepWorld = parent == nullptr || options.worldPositionStays;
    // Must be set before the copy is attached and refreshed, or its components could wake before
    // beforeAwake has run.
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
    // Runs after attaching, because the fallback reads the copy's world pose under its new parent.
    // With an unrotated, unscaled parent at (10,0,0), a local position of (1,0,0) and only a
    // rotation given, the position falls back to (11,0,0), so the copy turns in place. Scale is
    // not adjusted in any case.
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
    // Does nothing on a second call, or when beforeAwake has destroyed the copy.
    if (!copy.suspended_ || copy.IsDestroyed()) {
        return;
    }
    // Cleared before the refresh, which is what lets the copy become active.
    copy.suspended_ = false;
    copy.OwnerRuntime().GetLifecycle().RefreshHierarchy(copy);
}

GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options) {
    std::shared_ptr<GameObject> copy = InstantiateAccess::Place(original, options);
    if (options.beforeAwake) {
        try {
            options.beforeAwake(*copy);
        } catch (...) {
            // The copy is already attached to its parent or scene, so letting go of the local
            // pointer would not remove it.
            Object::DestroyImmediate(copy.get());
            throw;
        }
    }
    InstantiateAccess::Release(*copy);
    return *copy;
}

// With a null parent the flag makes no difference, as Place then keeps the world pose.
GameObject& Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = instantiateInWorldSpace;
    return Instantiate(original, options);
}

// The position and rotation are in world space even when a parent is given.
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

// Matches by index and not by class, so two components of one class on the same object are told
// apart: index 2 on the original answers with index 2 on the copy.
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
