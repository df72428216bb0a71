#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/components/ItemLoaders.h"
#include "units/Unit.h"

namespace Cobbleton::Units {

// The creation data of the player's unit: its level, what it owns and carries, and its skin.
class PlayerUnitCreationData final : public UnitCreationData {
public:
    using UnitCreationData::UnitCreationData;

    int level = 0;
    std::vector<Items::ToolCreationData> toolStates;
    std::vector<Items::EquipmentCreationData> equipmentStates;
    std::vector<std::string> pickedUpEquipmentIds;
    std::optional<std::string> carryItemUniqueId;
    std::optional<std::string> skinGuid;
};

}  // namespace Cobbleton::Units
