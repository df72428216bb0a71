/*
 * Creates a resource getter's record and carries it to and from JSON, base part first, then its
 * two numbers.
 */
#include "buildings/records/ResourceGetterState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

ResourceGetterState::ResourceGetterState() : WorldObjectState(std::string(TypeName)) {}

// The strings come in by value and are moved on, so temporaries are not copied again.
ResourceGetterState::ResourceGetterState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ResourceGetterState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("level", level);
    writer("output", output);
}

void ResourceGetterState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("level", level);
    reader("output", output);
}

}  // namespace Cobbleton::Buildings
