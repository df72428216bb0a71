/*
 * Stores the three identifying strings shared by all placed-object records; a derived record calls
 * these methods before its own keys, as the handler-owning one does.
 */
#include "world/records/WorldObjectState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void WorldObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("type", type);
    writer("modelId", modelId);
    writer("uniqueId", uniqueId);
}

void WorldObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("modelId", modelId);
    reader("uniqueId", uniqueId);
}

}  // namespace Cobbleton::World
