/*
 * Adds the list of built ids to the base condition record; both directions handle the base part
 * first and share the key "built".
 */
#include "stages/records/TilesBuildingConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

// A string_view converts to std::string only explicitly.
TilesBuildingConditionState::TilesBuildingConditionState() : ConditionState(std::string(TypeName)) {}

void TilesBuildingConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("built", built);
}

void TilesBuildingConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("built", built);
}

}  // namespace Cobbleton::Stages
