#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Kestrel::Engine {

// A readable C++ type name (demangled, namespaces kept) for messages.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Kestrel::Engine
