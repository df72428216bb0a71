#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/records/EquipmentState.h"
#include "units/records/BaseUnitState.h"

namespace Cobbleton::Units {

// Saved record of the player's unit: what it owns and wears besides its model and level.
class PlayerUnitState : public BaseUnitState {
public:
    std::vector<Items::EquipmentState> equipment;
    std::vector<Items::ToolState> tools;
    // Data-model ids of every equipment kind the player has ever received.
    std::vector<std::string> previouslyAddedEquipmentIds;
    // Left out of the file when none.
    std::optional<std::string> carryItemUniqueId;
    std::optional<std::string> skinGuid;

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Units
