#pragma once

#include <optional>
#include <string>
#include <vector>

#include "units/Unit.h"

namespace Cobbleton::Units {

// What the player's factory needs of an owned tool or equipment item, filled by the player's loader.
struct ToolCreationData {
    std::string id;
    std::string model;
    int level = 0;
    bool worn = false;
};

struct EquipmentCreationData {
    std::string id;
    std::string model;
    int level = 0;
    bool worn = false;
};

// The creation data of the player's unit: its level, what it owns and carries, and its skin.
class PlayerUnitCreationData final : public UnitCreationData {
public:
    using UnitCreationData::UnitCreationData;

    int level = 0;
    std::vector<ToolCreationData> toolStates;
    std::vector<EquipmentCreationData> equipmentStates;
    std::vector<std::string> pickedUpEquipmentIds;
    std::optional<std::string> carryItemUniqueId;
    std::optional<std::string> skinGuid;
};

}  // namespace Cobbleton::Units
