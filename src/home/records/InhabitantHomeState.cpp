/*
 * Saves and loads an inhabitant's level and new mark on top of the world object record, under a
 * fixed type name.
 */
#include "home/records/InhabitantHomeState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

InhabitantHomeState::InhabitantHomeState() : WorldObjectState(std::string(TypeName)) {}

InhabitantHomeState::InhabitantHomeState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void InhabitantHomeState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("level", level);
    writer("isNew", isNew);
}

void InhabitantHomeState::ReadJson(const Kestrel::Json::Reader& reader) {
    // Restores the base record's fields; the keys below must stay the same as in WriteJson.
    WorldObjectState::ReadJson(reader);
    reader("level", level);
    reader("isNew", isNew);
}

}  // namespace Cobbleton::Home
