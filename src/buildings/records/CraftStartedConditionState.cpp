/*
 * Creates a craft-started condition's record and carries its string list to and from JSON after
 * the base part.
 */
#include "buildings/records/CraftStartedConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

CraftStartedConditionState::CraftStartedConditionState() : ConditionState(std::string(TypeName)) {}

void CraftStartedConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("craftStarted", craftStarted);
}

void CraftStartedConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    // The list is taken as read: this method does not filter out repeats.
    reader("craftStarted", craftStarted);
}

}  // namespace Cobbleton::Buildings
