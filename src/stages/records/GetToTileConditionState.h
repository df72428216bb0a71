#pragma once

#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Stages {

// Saved state of a get-to-tile condition: the tiles visited so far.
class GetToTileConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "getToTile";

    GetToTileConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> visitedTiles;
};

}  // namespace Cobbleton::Stages
