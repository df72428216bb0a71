/*
 * Writes a tile's record to JSON and reads it back under the same five keys, so a key renamed in
 * one method must be renamed in the other or the value is not restored.
 */
#include "stages/records/TileState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

void TileState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("isPerformed", isPerformed);
    writer("isEnabled", isEnabled);
    writer("costPaid", costPaid);
    writer("conditions", conditionStates);
}

void TileState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("isPerformed", isPerformed);
    reader("isEnabled", isEnabled);
    reader("costPaid", costPaid);
    reader("conditions", conditionStates);
}

}  // namespace Cobbleton::Stages
