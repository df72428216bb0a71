/*
 * Saves and loads the player's record: the shared unit fields through BaseUnitState first, then
 * belongings, the carried item and the skin. A new field needs a line in both methods, under the
 * same key, to survive a save and load.
 */
#include "units/records/PlayerUnitState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Units {

void PlayerUnitState::WriteJson(Kestrel::Json::Writer& writer) const {
    BaseUnitState::WriteJson(writer);
    writer("equipment", equipment);
    writer("tools", tools);
    writer("previouslyAddedEquipmentIds", previouslyAddedEquipmentIds);
    writer("carryItemUniqueId", carryItemUniqueId);
    writer("skinGuid", skinGuid);
}

void PlayerUnitState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseUnitState::ReadJson(reader);
    reader("equipment", equipment);
    reader("tools", tools);
    reader("previouslyAddedEquipmentIds", previouslyAddedEquipmentIds);
    reader("carryItemUniqueId", carryItemUniqueId);
    reader("skinGuid", skinGuid);
}

}  // namespace Cobbleton::Units
