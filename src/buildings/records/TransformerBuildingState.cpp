/*
 * Creates a transformer building's record and carries it to and from JSON: the handler part first,
 * then level and the optional input.
 */
#include "buildings/records/TransformerBuildingState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

TransformerBuildingState::TransformerBuildingState() : WorldObjectWithHandlerState(std::string(TypeName)) {}

TransformerBuildingState::TransformerBuildingState(std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void TransformerBuildingState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectWithHandlerState::WriteJson(writer);
    writer("level", level);
    // The optional itself is handed over, not its contents, so a record without input needs no
    // check here.
    writer("input", input);
}

void TransformerBuildingState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
    reader("level", level);
    reader("input", input);
}

}  // namespace Cobbleton::Buildings
