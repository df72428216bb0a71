#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Kestrel::Di {

struct TypeData {
    const std::type_info* info;
};

// A type as the container keys it: the address of one object per type, so comparing and hashing
// cost a pointer (std::type_index hashes the mangled name).
using TypeId = const TypeData*;

namespace Detail {
template <class T>
struct TypeTag {
    static constexpr TypeData data{&typeid(T)};
};
}  // namespace Detail

template <class T>
TypeId TypeOf() {
    return &Detail::TypeTag<std::remove_cv_t<T>>::data;
}

// The demangled name, e.g. "Kestrel::IFocusService".
std::string TypeName(TypeId type);
std::string TypeName(const std::type_info& type);

}  // namespace Kestrel::Di
