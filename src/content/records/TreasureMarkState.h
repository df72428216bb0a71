/*
 * Declares a world object record that adds three independent flags and an integer tick to the
 * base's saved data.
 */
#pragma once

#include <string>

#include "world/records/WorldObjectState.h"

namespace Cobbleton::Content {

// Saved state of a treasure mark.
class TreasureMarkState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "treasureMark";

    // A mark built this way starts with all flags false and tick 0.
    TreasureMarkState();
    TreasureMarkState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isTreasureCollected = false;
    bool isDugMark = false;
    bool isCurrentMark = false;
    int tick = 0;
};

}  // namespace Cobbleton::Content
