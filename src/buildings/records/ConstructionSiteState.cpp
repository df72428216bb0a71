/*
 * Creates a construction site's record under its fixed type name and carries it to and from JSON,
 * with the base class handling its own part before costPaid.
 */
#include "buildings/records/ConstructionSiteState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

ConstructionSiteState::ConstructionSiteState() : WorldObjectState(std::string(TypeName)) {}

ConstructionSiteState::ConstructionSiteState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ConstructionSiteState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    // ReadJson looks up this same key, so change both together.
    writer("costPaid", costPaid);
}

void ConstructionSiteState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("costPaid", costPaid);
}

}  // namespace Cobbleton::Buildings
