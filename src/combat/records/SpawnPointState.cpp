/*
 * Writes and reads the spawn point's progress after the fields of its base state. A key changed in
 * one method must change in the other too.
 */
#include "combat/records/SpawnPointState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Combat {

SpawnPointState::SpawnPointState() : WorldObjectWithHandlerState(std::string(TypeName)) {}

// The type name is fixed here, so a caller supplies only the two ids.
SpawnPointState::SpawnPointState(std::string modelId, std::string uniqueId)
    : WorldObjectWithHandlerState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void SpawnPointState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectWithHandlerState::WriteJson(writer);
    writer("cycle", cycle);
    writer("isCompleted", isCompleted);
}

void SpawnPointState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectWithHandlerState::ReadJson(reader);
    reader("cycle", cycle);
    reader("isCompleted", isCompleted);
}

}  // namespace Cobbleton::Combat
