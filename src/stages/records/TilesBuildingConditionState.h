#pragma once

#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Stages {

// Saved state of a tiles-building condition: the ids reported built so far.
class TilesBuildingConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "tilesBuilding";

    TilesBuildingConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> built;
};

}  // namespace Cobbleton::Stages
