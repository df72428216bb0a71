#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Kestrel {

// A readable C++ type name (demangled, namespaces kept), for messages and logs.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Kestrel
