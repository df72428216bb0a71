#pragma once

#include <string>
#include <string_view>

#include "platform/base/OrderedDictionary.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Buildings {

// Saved state of a stand-alone construction site: what has been paid into it, per item id.
class ConstructionSiteState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "constructionSite";

    ConstructionSiteState();
    ConstructionSiteState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::OrderedDictionary<std::string, int> costPaid;
};

}  // namespace Cobbleton::Buildings
