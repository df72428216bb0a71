/*
 * Saves and restores the list of used turrets under one key after the base condition's own fields;
 * both methods must use the same key.
 */
#include "combat/records/TurretUsageConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Combat {

TurretUsageConditionState::TurretUsageConditionState() : ConditionState(std::string(TypeName)) {}

void TurretUsageConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("used", used);
}

void TurretUsageConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("used", used);
}

}  // namespace Cobbleton::Combat
