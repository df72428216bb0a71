/*
 * Saves and loads a resource container's stage and respawn time on top of the base world object
 * record. Both constructors give the base this state's type name, and both JSON methods run the
 * base part before their own two keys.
 */
#include "items/records/ResourceContainerState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

ResourceContainerState::ResourceContainerState() : WorldObjectState(std::string(TypeName)) {}

ResourceContainerState::ResourceContainerState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ResourceContainerState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("stage", stage);
    writer("respawnTimeDate", respawnTimeDate);
}

void ResourceContainerState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("stage", stage);
    reader("respawnTimeDate", respawnTimeDate);
}

}  // namespace Cobbleton::Items
