/*
 * Declares a chest record that extends the base world object's saved data with an opened flag and
 * a table of integer amounts keyed by string.
 */
#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Content {

// Saved state of a chest.
class ChestState : public World::WorldObjectState {
public:
    // Both constructors pass this to the base class as the type name.
    static constexpr std::string_view TypeName = "chest";

    ChestState();
    ChestState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isOpened = false;
    Kestrel::OrderedDictionary<std::string, int> pricePaid;
};

}  // namespace Cobbleton::Content
