/*
 * Declares the record that adds a repaired flag and the repair payments to the world object state.
 */
#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Buildings {

// Saved state of a workshop.
class WorkshopState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "workshop";

    WorkshopState();
    WorkshopState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Independent of repairPricePaid in this type, so code that changes one must keep the other in
    // step.
    bool isRepaired = false;
    Kestrel::OrderedDictionary<std::string, int> repairPricePaid;
};

}  // namespace Cobbleton::Buildings
