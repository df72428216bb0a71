/*
 * Writes and reads the saved locomotive as three values under the same keys in both directions, so
 * a key renamed in one method must be renamed in the other.
 */
#include "home/records/LocomotiveState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Home {

void LocomotiveState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("levelIndex", levelIndex);
    writer("isLocked", isLocked);
    writer("constructionTimeDate", constructionTimeDate);
}

void LocomotiveState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("levelIndex", levelIndex);
    reader("isLocked", isLocked);
    reader("constructionTimeDate", constructionTimeDate);
}

}  // namespace Cobbleton::Home
