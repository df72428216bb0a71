/*
 * Saves and loads a treasure mark: the base object's data goes first, then three flags and a tick,
 * under the same keys both ways.
 */
#include "content/records/TreasureMarkState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

TreasureMarkState::TreasureMarkState() : WorldObjectState(std::string(TypeName)) {}

TreasureMarkState::TreasureMarkState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void TreasureMarkState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("isTreasureCollected", isTreasureCollected);
    writer("isDugMark", isDugMark);
    writer("isCurrentMark", isCurrentMark);
    writer("tick", tick);
}

// Each flag is read on its own; no combination is checked or corrected here, so a mark can load as
// both dug and current.
void TreasureMarkState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("isTreasureCollected", isTreasureCollected);
    reader("isDugMark", isDugMark);
    reader("isCurrentMark", isCurrentMark);
    reader("tick", tick);
}

}  // namespace Cobbleton::Content
