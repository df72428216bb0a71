/*
 * Stores a condition record as the single key "type"; the derived records call these methods first
 * and then handle their own fields.
 */
#include "world/records/ConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void ConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("type", type);
}

void ConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
}

}  // namespace Cobbleton::World
