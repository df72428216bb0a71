#include "platform/ecs/ComponentType.h"

#include "platform/base/TypeName.h"

#include <cstdlib>
#include <memory>

namespace Kestrel::Ecs::Detail {

std::uint32_t NextTypeId() {
    static std::uint32_t next = 0;
    return next++;
}

std::string TypeName(const std::type_info& type) {
    return Kestrel::TypeName(type);
}

}  // namespace Kestrel::Ecs::Detail
