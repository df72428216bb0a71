/*
 * Gives types readable names for messages; a null TypeId becomes "(none)" instead of being
 * dereferenced.
 */
#include "platform/di/TypeId.h"

#include "platform/base/TypeName.h"

#include <cstdlib>
#include <memory>

namespace Kestrel::Di {

std::string TypeName(const std::type_info& type) {
    return Kestrel::TypeName(type);
}

std::string TypeName(TypeId type) {
    return type == nullptr ? std::string("(none)") : TypeName(*type->info);
}

}  // namespace Kestrel::Di
