/*
 * Creates a craft building's record and carries it to and from JSON. Each JSON method runs the
 * base version first, then handles the three fields declared by this class.
 */
#include "buildings/records/CraftBuildingState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

CraftBuildingState::CraftBuildingState() : WorldObjectWithHandlerState(std::string(TypeName)) {}

CraftBuildingState::CraftBuildingState(std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void CraftBuildingState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectWithHandlerState::WriteJson(writer);
    // A new field needs a line here and a matching one in ReadJson, or it is lost on reload.
    writer("level", level);
    writer("input", input);
    writer("output", output);
}

void CraftBuildingState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
    reader("level", level);
    reader("input", input);
    reader("output", output);
}

}  // namespace Cobbleton::Buildings
