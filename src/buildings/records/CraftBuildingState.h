/*
 * Declares the record that holds a craft building's level, input and output on top of the handler
 * record it derives from.
 */
#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Buildings {

// Saved state of a craft building.
class CraftBuildingState : public World::WorldObjectWithHandlerState {
public:
    static constexpr std::string_view TypeName = "craftBuilding";

    CraftBuildingState();
    CraftBuildingState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int level = 0;
    // Amounts by string key; a new record starts with no entries.
    Kestrel::OrderedDictionary<std::string, int> input;
    int output = 0;
};

}  // namespace Cobbleton::Buildings
