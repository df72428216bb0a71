/*
 * Fixes the type name at construction and passes both JSON directions straight to the base class,
 * which already covers the one field there is.
 */
#include "world/records/InteractionDurationConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

InteractionDurationConditionState::InteractionDurationConditionState()
    : ConditionState(std::string(TypeName)) {}

void InteractionDurationConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
}

void InteractionDurationConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
}

}  // namespace Cobbleton::World
