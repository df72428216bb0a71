/*
 * Gathers data asset links into whichever list is current on this thread, and derives short class
 * names from run-time types.
 */
#include "core/assets/DataAsset.h"

#include "platform/base/TypeName.h"

namespace Kestrel {

namespace {
thread_local std::vector<std::shared_ptr<DataAssetLink>>* collecting = nullptr;
}

// Remembers the list in use, so collectors can nest: the inner one's destructor makes the outer
// list current again.
DataAssetLink::Collector::Collector(std::vector<std::shared_ptr<DataAssetLink>>& into)
    : previous_(collecting) {
    collecting = &into;
}

DataAssetLink::Collector::~Collector() {
    collecting = previous_;
}

void DataAssetLink::Collect(std::shared_ptr<DataAssetLink> link) {
    if (collecting != nullptr) {
        collecting->push_back(std::move(link));
    }
}

void DataAsset::ReadJson(const Json::Reader& /*reader*/) {}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Template arguments go first, since rfind would otherwise stop at a :: inside them:
    // a::Box<b::Item> becomes a::Box, then Box.
    name = name.substr(0, name.find('<'));
    if (const auto colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

}  // namespace Kestrel
