/*
 * Saves and loads the fields units share, base record first; derived records such as
 * PlayerUnitState call these methods before handling their own fields.
 */
#include "units/records/BaseUnitState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Units {

void BaseUnitState::WriteJson(Kestrel::Json::Writer& writer) const {
    BaseState::WriteJson(writer);
    writer("model", model);
    writer("level", level);
}

void BaseUnitState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseState::ReadJson(reader);
    reader("model", model);
    reader("level", level);
}

}  // namespace Cobbleton::Units
