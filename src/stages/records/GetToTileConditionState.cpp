/*
 * Adds the list of visited tiles to what the base condition state saves and loads.
 */
#include "stages/records/GetToTileConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

GetToTileConditionState::GetToTileConditionState() : ConditionState(std::string(TypeName)) {}

void GetToTileConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("visitedTiles", visitedTiles);
}

// The base part is read first, mirroring WriteJson; both sides must keep the "visitedTiles" key.
void GetToTileConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("visitedTiles", visitedTiles);
}

}  // namespace Cobbleton::Stages
