/*
 * Saves and loads pickups and counted items, each type using the same keys for writing and
 * reading.
 */
#include "stages/records/PickupState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

void PickupState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("uniqueId", uniqueId);
    writer("itemId", itemId);
    writer("count", count);
    writer("position", position);
    writer("sourceType", sourceType);
    writer("originId", originId);
}

// Values are taken as they come: count is not checked for being zero or negative here.
void PickupState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("uniqueId", uniqueId);
    reader("itemId", itemId);
    reader("count", count);
    reader("position", position);
    reader("sourceType", sourceType);
    reader("originId", originId);
}

void CountedItemState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("count", count);
}

// The key here is "id", while a pickup names its item under "itemId".
void CountedItemState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("count", count);
}

}  // namespace Cobbleton::Stages
