/*
 * Saves and loads the player's unit, both stage entries and the stage time under matching keys;
 * renaming a key in one method alone would lose that value on the next load.
 */
#include "units/records/PlayerStateChunk.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Units {

void PlayerStateChunk::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("unit", unit);
    writer("stage", stage);
    writer("previousStage", previousStage);
    writer("stageGameTimeDuration", stageGameTimeDuration);
}

void PlayerStateChunk::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("unit", unit);
    reader("stage", stage);
    reader("previousStage", previousStage);
    reader("stageGameTimeDuration", stageGameTimeDuration);
}

}  // namespace Cobbleton::Units
