/*
 * Writes and reads the navigator's single optional id.
 */
#include "content/records/NavigatorState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

void NavigatorState::WriteJson(Kestrel::Json::Writer& writer) const {
    // The optional is passed whole, so an empty one reaches the writer too.
    writer("treasureMarkId", treasureMarkId);
}

void NavigatorState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("treasureMarkId", treasureMarkId);
}

}  // namespace Cobbleton::Content
