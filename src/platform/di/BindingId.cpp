/*
 * Hashes and prints binding ids: by name when there is one, otherwise by enum type and value, so
 * an empty id hashes from a null type and zero.
 */
#include "platform/di/BindingId.h"

#include <functional>

namespace Kestrel::Di {

std::size_t BindingId::Hash() const {
    if (isName_) {
        return std::hash<std::string>{}(name_);
    }
    return std::hash<const void*>{}(enumType_) ^ (std::hash<std::int64_t>{}(value_)*31u);
}

std::string BindingId::ToString() const {
    if (isName_) {
        return "\"" + name_ + "\"";
    }
    if (enumType_ != nullptr) {
        return TypeName(enumType_) + "(" + std::to_string(value_) + ")";
    }
    return "(none)";
}

}  // namespace Kestrel::Di
