/*
 * Builds a teleport record out of the base record with a handler, adding only TypeName and no
 * fields.
 */
#include "stages/records/TeleportState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

TeleportState::TeleportState() : WorldObjectWithHandlerState(std::string(TypeName)) {}

TeleportState::TeleportState(std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

// Passes straight to the base; a field added to this class would have to be written here and read
// in ReadJson.
void TeleportState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectWithHandlerState::WriteJson(writer);
}

void TeleportState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
}

}  // namespace Cobbleton::Stages
