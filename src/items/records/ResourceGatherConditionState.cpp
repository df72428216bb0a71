/*
 * Saves and loads the gathered amount of a resource-gather condition. The base condition's part is
 * written and read first, then the one key added here.
 */
#include "items/records/ResourceGatherConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

ResourceGatherConditionState::ResourceGatherConditionState() : ConditionState(std::string(TypeName)) {}

void ResourceGatherConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("gathered", gathered);
}

void ResourceGatherConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("gathered", gathered);
}

}  // namespace Cobbleton::Items
