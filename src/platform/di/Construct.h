#pragma once

#include <typeinfo>

#include "platform/di/Container.h"

namespace Kestrel::Di {

namespace Detail {
using ConstructFunction = void (*)(Container& container, IObject& component, Arguments* args);
void RegisterConstructFunction(const std::type_info& type, ConstructFunction function);
ConstructFunction FindConstructFunction(const std::type_info& type);

template <class T>
void ConstructThunk(Container& container, IObject& component, Arguments* args) {
    CallConstruct<T>(container, dynamic_cast<T&>(component), args);
}
}  // namespace Detail

// Lets the container call T::Construct on components it finds in templates and scenes (see
// IObjectModel.h), or the method its InjectionMethod names. Registering twice is harmless; a
// class without either needs nothing.
template <class T>
void RegisterConstruct() {
    static_assert(std::is_base_of_v<IObject, T>, "Di: only components of the object model are registered");
    if constexpr (Detail::HasComponentInjection<T>) {
        Detail::RegisterConstructFunction(typeid(T), &Detail::ConstructThunk<T>);
    }
}

}  // namespace Kestrel::Di
