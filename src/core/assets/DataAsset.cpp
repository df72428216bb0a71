#include "core/assets/DataAsset.h"

#include "platform/base/TypeName.h"

namespace Kestrel {

void DataAsset::ReadJson(const Json::Reader& /*reader*/) {}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    name = name.substr(0, name.find('<'));
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

}  // namespace Kestrel
