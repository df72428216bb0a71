/*
 * Declares the saved record of a carried object as a world object state with its own type name.
 */
#pragma once

#include <string>

#include "core/storage/IntPair.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Items {

// Saved state of a carried object.
class CarryItemState : public World::WorldObjectState {
public:
    // Both constructors pass this to the base as the state's type.
    static constexpr std::string_view TypeName = "carryItem";

    CarryItemState();
    CarryItemState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Position and rotation are both held as whole numbers.
    Kestrel::IntTriplet position;
    int rotation = 0;
    bool isPlaced = false;
};

}  // namespace Cobbleton::Items
