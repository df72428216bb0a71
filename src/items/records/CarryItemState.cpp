/*
 * Saves and loads a carried object's position, rotation and placed flag on top of the base world
 * object record. Reading and writing both run the base part first and then use the same three
 * keys, which have to stay matched.
 */
#include "items/records/CarryItemState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

CarryItemState::CarryItemState() : WorldObjectState(std::string(TypeName)) {}

CarryItemState::CarryItemState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void CarryItemState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("position", position);
    writer("rotation", rotation);
    writer("isPlaced", isPlaced);
}

void CarryItemState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("position", position);
    reader("rotation", rotation);
    reader("isPlaced", isPlaced);
}

}  // namespace Cobbleton::Items
