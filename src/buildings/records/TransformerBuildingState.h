#pragma once

#include <map>
#include <optional>
#include <string>

#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Buildings {

// Saved state of a transformer building.
class TransformerBuildingState : public World::WorldObjectWithHandlerState {
public:
    static constexpr std::string_view TypeName = "transformerBuilding";

    TransformerBuildingState();
    TransformerBuildingState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int level = 0;
    std::optional<std::map<std::string, int>> input;
};

}  // namespace Cobbleton::Buildings
