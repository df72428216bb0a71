#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class Animator;
struct AnimatorStateInfo;

// Behaviour attached to a state of an animator controller. Every animator playing the controller has
// copies of its own (made from the controller's, which read their fields from the controller's file),
// called from the animation update:
//  - OnStateEnter when the state is entered (the first update of a transition into it, or at once for
//    an instant one, after the state it leaves got OnStateExit);
//  - OnStateUpdate each update while it is current or being entered;
//  - OnStateExit when it is left (the end of the transition out of it).
// A throwing callback is logged and the update goes on.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);

    // The registered name of the class.
    const std::string& TypeName() const { return typeName_; }

protected:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = default;

private:
    friend class StateMachineBehaviourRegistry;
    std::string typeName_;
};

// Maps the behaviour type names of controller files to classes (copyable, default-constructible, with
// an optional public static DeclareFields(FieldList<T>&)). Registered at start-up, like components.
class StateMachineBehaviourRegistry {
public:
    struct Type {
        std::string name;
        std::type_index type;
        std::unique_ptr<StateMachineBehaviour> (*create)();
        std::unique_ptr<StateMachineBehaviour> (*copy)(const StateMachineBehaviour& prototype);
        // From the behaviour to the address its fields are read at.
        void* (*fieldsOf)(StateMachineBehaviour& behaviour);
        FieldTable fields;
    };

    static StateMachineBehaviourRegistry& Global();

    // The same class under the same name again does nothing; anything else taken throws
    // ArgumentException.
    template <class T>
    const Type& Register(std::string name);
    const Type* Find(std::string_view name) const;

    // A behaviour read from {"type": "...", "fields": {...}}; an unknown type fails naming it.
    std::unique_ptr<StateMachineBehaviour> Read(const FieldValue& value) const;
    static std::unique_ptr<StateMachineBehaviour> Copy(const StateMachineBehaviour& prototype);

private:
    StateMachineBehaviourRegistry() = default;
    const Type& Add(std::unique_ptr<Type> type);

    std::vector<std::unique_ptr<Type>> types_;
    std::unordered_map<std::string, Type*> byName_;
    std::unordered_map<std::type_index, Type*> byType_;
};

template <class T>
const StateMachineBehaviourRegistry::Type& StateMachineBehaviourRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "Only state machine behaviours can be registered");
    static_assert(std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>,
                  "A state machine behaviour is copied for every animator");
    auto type = std::make_unique<Type>(Type{
        std::move(name), std::type_index(typeid(T)),
        []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); },
        [](const StateMachineBehaviour& prototype) -> std::unique_ptr<StateMachineBehaviour> {
            return std::make_unique<T>(static_cast<const T&>(prototype));
        },
        [](StateMachineBehaviour& behaviour) -> void* { return static_cast<T*>(&behaviour); }, FieldTable{}});
    if constexpr (HasDeclaredFields<T>) {
        FieldList<T> list(type->fields);
        T::DeclareFields(list);
    }
    return Add(std::move(type));
}

}  // namespace Kestrel::Engine
