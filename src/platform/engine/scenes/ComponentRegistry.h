#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class GameObject;

// One registered component class: the name scene files use for it, how to add it to an object and
// its editor fields.
struct ComponentType {
    std::string name;
    std::type_index type;
    Component& (*add)(GameObject& object);
    // From the component to the address its fields are read at.
    void* (*fieldsOf)(Component& component);
    FieldTable fields;

    // Reads a JSON object of fields into the component; an unknown field fails.
    void ReadFields(Component& component, const FieldValue& value) const;
};

// A component the container injects (a Construct method or an InjectionMethod): registered by name
// alone, it would load from files and never receive its dependencies.
template <class T>
concept DeclaresInjection = requires { &T::Construct; } || requires { typename T::InjectionMethod; };

// Maps the type names of scene and template files to component classes. Filled at start-up, before
// any scene is loaded: the engine registers its own components ("BoxCollider", "SphereCollider",
// "CapsuleCollider", "BoxCollider2D", "CircleCollider2D"); each layer and subsystem registers its own.
//     ComponentRegistry::Global().Register<Spinner>("Spinner");
// A class with a public static DeclareFields(FieldList<T>&) gets those fields; others have none.
class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    // Registering the same class under the same name again does nothing; another class under a taken
    // name, or the same class under a second name, throws ArgumentException.
    // A class the container injects is registered with RegisterComponent<T> (injection/RegisterComponent.h).
    template <class T>
    const ComponentType& Register(std::string name);
    // What RegisterComponent<T> calls once the container knows the class.
    template <class T>
    const ComponentType& RegisterInjected(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered name of the component's class, or its C++ name.
    std::string NameOf(const Component& component) const;

private:
    ComponentRegistry();
    const ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
const ComponentType& ComponentRegistry::Register(std::string name) {
    static_assert(!DeclaresInjection<T>,
                  "A component with Construct or an InjectionMethod is registered with RegisterComponent<T>");
    return RegisterInjected<T>(std::move(name));
}

template <class T>
const ComponentType& ComponentRegistry::RegisterInjected(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "A registered component needs a default constructor");
    auto type = std::make_unique<ComponentType>(ComponentType{
        std::move(name), std::type_index(typeid(T)),
        [](GameObject& object) -> Component& { return object.AddComponent<T>(); },
        [](Component& component) -> void* { return static_cast<T*>(&component); }, FieldTable{}});
    if constexpr (HasDeclaredFields<T>) {
        FieldList<T> list(type->fields);
        T::DeclareFields(list);
    }
    return Add(std::move(type));
}

}  // namespace Kestrel::Engine
