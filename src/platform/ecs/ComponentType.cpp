#include "platform/ecs/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kestrel::Ecs::Detail {

std::uint32_t NextTypeId() {
    static std::uint32_t next = 0;
    return next++;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Kestrel::Ecs::Detail
