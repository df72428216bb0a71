/*
 * Declares what a turret adds to the base world-object state: its repair flag, what has been paid
 * and the shots left.
 */
#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Combat {

// Saved state of a turret.
class TurretBuildingState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "turretBuilding";

    TurretBuildingState();
    TurretBuildingState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isRepaired = false;
    // Amounts by string key; empty for a new turret.
    Kestrel::OrderedDictionary<std::string, int> pricePaid;
    int remainShots = 0;
};

}  // namespace Cobbleton::Combat
