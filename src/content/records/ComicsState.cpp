/*
 * Writes and reads the five fields of a comic record under matching keys; there is no base part
 * and no type name to handle.
 */
#include "content/records/ComicsState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

void ComicsState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("comicsId", comicsId);
    writer("comicsRef", comicsRef);
    writer("musicCueRef", musicCueRef);
    writer("totalSteps", totalSteps);
    writer("shouldFadeOut", shouldFadeOut);
}

// A field renamed or added here needs the same key in WriteJson to survive a save and load.
void ComicsState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("comicsId", comicsId);
    reader("comicsRef", comicsRef);
    reader("musicCueRef", musicCueRef);
    reader("totalSteps", totalSteps);
    reader("shouldFadeOut", shouldFadeOut);
}

}  // namespace Cobbleton::Content
