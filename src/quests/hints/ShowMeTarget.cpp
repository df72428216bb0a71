/*
 * Fills a hint target from JSON, reading four fields, each under a key equal to its name.
 */
#include "quests/hints/ShowMeTarget.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Quest {

void ShowMeTarget::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("useUniqueId", useUniqueId);
    reader("model", model);
    reader("uniqueId", uniqueId);
    reader("id", id);
}

}  // namespace Cobbleton::Quest
