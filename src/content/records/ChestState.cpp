/*
 * Saves and loads a chest record: each JSON method runs the base class's part first, then handles
 * the chest's own two fields under the same keys.
 */
#include "content/records/ChestState.h"

#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

// The explicit std::string is required, since a string_view does not convert to one implicitly.
ChestState::ChestState() : WorldObjectState(std::string(TypeName)) {}

ChestState::ChestState(std::string modelId, std::string uniqueId)
    : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}

void ChestState::WriteJson(Kestrel::Json::Writer& writer) const {
    WorldObjectState::WriteJson(writer);
    writer("isOpened", isOpened);
    writer("pricePaid", pricePaid);
}

void ChestState::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectState::ReadJson(reader);
    reader("isOpened", isOpened);
    reader("pricePaid", pricePaid);
}

}  // namespace Cobbleton::Content
