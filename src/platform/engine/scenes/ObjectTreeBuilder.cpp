/*
 * Builds live GameObjects from a parsed ObjectTree in two passes. Add creates a root with its
 * components and descendants and records ids, paths and the components that have fields. Finish
 * then reads those fields, when references between the added objects can be resolved, so it
 * belongs after the last Add. If reading fails, or the builder is destroyed before Finish, the
 * added roots are discarded.
 */
#include "platform/engine/scenes/ObjectTreeBuilder.h"

#include <fmt/format.h>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"

namespace Kestrel::Engine {

// A component whose fields wait for Finish. The pointers refer to the nodes given to Add, which
// must stay in place until then.
struct ObjectTreeBuilder::Pending {
    const ObjectNode* node;
    const ComponentNode* componentNode;
    Component* component;
};

namespace {

class ComponentContext final : public FieldReadContext {
public:
    ComponentContext(Runtime& runtime, const std::string& source, const ObjectNode& node,
                     const ComponentNode& component, const ObjectTreeBuilder::IdMap& ids,
                     const ObjectTreeBuilder::IdMap* outer, const ObjectTreeBuilder::PathList& paths)
        : runtime_(runtime),
          source_(source),
          node_(node),
          component_(component),
          ids_(ids),
          outer_(outer),
          paths_(paths) {}

    GameObject* ResolvePath(std::string_view path) const override {
        // Paths can repeat, and the first match in creation order wins: of two objects at
        // "Root/Child", the earlier one is returned.
        for (const auto& [objectPath, object] : paths_) {
            if (*objectPath == path) {
                return object;
            }
        }
        return nullptr;
    }

    Object* ResolveLocal(std::int64_t id) const override {
        // The builder's own ids come first, so an id present in both maps hides the one in outer_.
        if (const auto at = ids_.find(id); at != ids_.end()) {
            return at->second;
        }
        if (outer_ != nullptr) {
            if (const auto at = outer_->find(id); at != outer_->end()) {
                return at->second;
            }
        }
        return nullptr;
    }

    GameObject& ResolveTemplate(std::string_view key) const override {
        return runtime_.GetTemplates().Load(key).Root();
    }

    std::string Where() const override {
        return fmt::format("{}: object \"{}\", component \"{}\"", source_, node_.path, component_.type->name);
    }

private:
    Runtime& runtime_;
    const std::string& source_;
    const ObjectNode& node_;
    const ComponentNode& component_;
    const ObjectTreeBuilder::IdMap& ids_;
    const ObjectTreeBuilder::IdMap* outer_;
    const ObjectTreeBuilder::PathList& paths_;
};

}  // namespace

ObjectTreeBuilder::ObjectTreeBuilder(Runtime& runtime, const ObjectTree& tree, Template* owner,
                                     const IdMap* outer)
    : runtime_(runtime), tree_(tree), owner_(owner), outer_(outer) {}

ObjectTreeBuilder::~ObjectTreeBuilder() {
    if (!finished_) {
        Discard();
    }
}

std::shared_ptr<GameObject> ObjectTreeBuilder::Create(const ObjectNode& node) {
    auto object = GameObject::Make(runtime_, node.name);
    object->template_ = owner_;
    object->activeSelf_ = node.active;
    object->layer_ = node.layer;
    object->tag_ = node.tag;
    // Only template objects can be copied again, from their node.
    object->sourceNode_ = owner_ != nullptr ? &node : nullptr;
    Transform& transform = *object->transform_;
    transform.localPosition_ = node.position;
    transform.localRotation_ = node.rotation;
    transform.localScale_ = node.scale;
    if (node.id != 0) {
        ids_[node.id] = object.get();
    }
    // Keeps the address of the node's path, not a copy. A parent is recorded before its children.
    paths_.emplace_back(&node.path, object.get());
    for (const ComponentNode& componentNode : node.components) {
        Component& component = componentNode.type->add(*object);
        if (!componentNode.enabled) {
            component.SetEnabled(false);
        }
        if (componentNode.id != 0) {
            ids_[componentNode.id] = &component;
        }
        // Fields may name an object that does not exist yet, such as a first child referring to id
        // 7 in the second child, so they are only queued here.
        if (componentNode.hasFields) {
            pending_.push_back(Pending{&node, &componentNode, &component});
        }
    }
    for (const ObjectNode& childNode : node.children) {
        auto child = Create(childNode);
        // The parent owns the child through children_, while parent_ is a plain pointer back.
        child->parent_ = object.get();
        object->children_.push_back(std::move(child));
    }
    return object;
}

// Create sets the links and active flags directly; the hierarchy is refreshed once per root, after
// the whole subtree is connected.
std::shared_ptr<GameObject> ObjectTreeBuilder::Add(const ObjectNode& node) {
    auto root = Create(node);
    runtime_.GetLifecycle().RefreshHierarchy(*root);
    roots_.push_back(root);
    return root;
}

void ObjectTreeBuilder::Finish() {
    try {
        for (const Pending& pending : pending_) {
            const ComponentContext context(runtime_, tree_.source, *pending.node, *pending.componentNode,
                                           ids_, outer_, paths_);
            const FieldValue fields(&pending.componentNode->fields, context, "");
            pending.componentNode->type->ReadFields(*pending.component, fields);
        }
    } catch (...) {
        // Discarding here and then setting finished_ keeps the destructor from doing it a second
        // time. The exception still reaches the caller.
        Discard();
        finished_ = true;
        throw;
    }
    pending_.clear();
    finished_ = true;
}

// The id, path and pending entries hold plain pointers to the objects, so they are cleared
// together with the roots that keep those objects alive.
void ObjectTreeBuilder::Discard() {
    for (const auto& root : roots_) {
        runtime_.GetLifecycle().Discard(*root);
    }
    roots_.clear();
    ids_.clear();
    paths_.clear();
    pending_.clear();
}

}  // namespace Kestrel::Engine
