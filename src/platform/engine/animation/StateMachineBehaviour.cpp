/*
 * Turns the type names found in controller files into behaviour objects, and clones those objects
 * later. Add fills one owning list and two lookup maps over it; Read finds a class by name and
 * Copy by its runtime type, so a class has to be registered before either can produce it.
 */
#include "platform/engine/animation/StateMachineBehaviour.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Global() {
    static StateMachineBehaviourRegistry registry;
    return registry;
}

const StateMachineBehaviourRegistry::Type& StateMachineBehaviourRegistry::Add(std::unique_ptr<Type> type) {
    // Both maps are checked before anything is stored, so a throw leaves the registry as it was.
    // For a repeated registration the earlier entry is returned and the new one, with its field
    // table, is discarded.
    if (const auto byName = byName_.find(type->name); byName != byName_.end()) {
        if (byName->second->type == type->type) {
            return *byName->second;
        }
        throw ArgumentException(
            fmt::format("The state machine behaviour name \"{}\" is already taken", type->name));
    }
    if (const auto byType = byType_.find(type->type); byType != byType_.end()) {
        throw ArgumentException(fmt::format("This state machine behaviour is already registered as \"{}\"",
                                            byType->second->name));
    }
    // The maps hold plain pointers to the heap object, which stays in place when the vector grows.
    Type* added = type.get();
    types_.push_back(std::move(type));
    byName_.emplace(added->name, added);
    byType_.emplace(added->type, added);
    return *added;
}

const StateMachineBehaviourRegistry::Type* StateMachineBehaviourRegistry::Find(std::string_view name) const {
    const auto at = byName_.find(std::string(name));
    return at != byName_.end() ? at->second : nullptr;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Read(const FieldValue& value) const {
    value.ExpectOnly({"type", "fields"});
    const std::string name = value["type"].AsString();
    const Type* type = Find(name);
    if (type == nullptr) {
        value["type"].Fail(fmt::format("unknown state machine behaviour type \"{}\"", name));
    }
    auto behaviour = type->create();
    // The factory only default-constructs the class, so the registered name is filled in here.
    behaviour->typeName_ = type->name;
    if (value.Has("fields")) {
        // The field table works on the address of the concrete class, which can differ from the
        // base's address under multiple inheritance; hence fieldsOf. Without "fields" the
        // constructor's values stay.
        type->fields.ReadObject(type->fieldsOf(*behaviour), value["fields"]);
    }
    return behaviour;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Copy(
    const StateMachineBehaviour& prototype) {
    const auto& registry = Global();
    // typeid of a polymorphic reference gives the dynamic class, so an unregistered subclass of a
    // registered class is refused instead of being sliced to its parent.
    const auto at = registry.byType_.find(std::type_index(typeid(prototype)));
    if (at == registry.byType_.end()) {
        throw InvalidOperationException(
            "A state machine behaviour of an unregistered class cannot be copied");
    }
    auto copy = at->second->copy(prototype);
    copy->typeName_ = prototype.typeName_;
    return copy;
}

}  // namespace Kestrel::Engine
