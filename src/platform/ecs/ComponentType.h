#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace Kestrel::Ecs {

// Dense process-wide numbers for component (and event, request, aspect) types, handed out on
// first use; a world keeps its stashes in a table indexed by them.
namespace Detail {
std::uint32_t NextTypeId();
std::string TypeName(const std::type_info& type);
}  // namespace Detail

template <class T>
std::uint32_t TypeId() {
    static const std::uint32_t id = Detail::NextTypeId();
    return id;
}

template <class T>
const std::string& TypeName() {
    static const std::string name = Detail::TypeName(typeid(T));
    return name;
}

}  // namespace Kestrel::Ecs
