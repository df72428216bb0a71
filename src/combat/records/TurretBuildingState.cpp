/*
 * Writes and reads the turret's repair flag, payments and shots left after the fields of its base
 * state. The keys in the two methods must stay equal.
 */
#include "combat/records/TurretBuildingState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Combat {

TurretBuildingState::TurretBuildingState() : WorldObjectState(std::string(TypeName)) {}

// Sets only the identity; the turret's own fields keep their defaults, so it starts unrepaired.
TurretBuildingState::TurretBuildingState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void TurretBuildingState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("isRepaired", isRepaired);
    writer("pricePaid", pricePaid);
    writer("remainShots", remainShots);
}

void TurretBuildingState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("isRepaired", isRepaired);
    reader("pricePaid", pricePaid);
    reader("remainShots", remainShots);
}

}  // namespace Cobbleton::Combat
