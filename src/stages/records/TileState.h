#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/OrderedDictionary.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::Stages {

// The saved state of one tile of an exploration stage.
struct TileState {
    TileState() = default;
    TileState(std::string tileId, bool enabled) : id(std::move(tileId)), isEnabled(enabled) {}

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    bool isPerformed = false;
    bool isEnabled = false;
    Kestrel::OrderedDictionary<std::string, int> costPaid;
    // Saved as "conditions"; none once the tile is performed.
    std::optional<std::vector<std::shared_ptr<World::ConditionState>>> conditionStates;
};

}  // namespace Cobbleton::Stages
