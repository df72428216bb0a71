/*
 * Declares the record that adds a level and an optional input dictionary to the handler state.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/base/OrderedDictionary.h"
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
    // No value and an empty dictionary are different states; test for a value before reading
    // entries. A new record has no value.
    std::optional<Kestrel::OrderedDictionary<std::string, int>> input;
};

}  // namespace Cobbleton::Buildings
