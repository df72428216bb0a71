/*
 * Saves and restores the kill counts under one key after the base condition's own fields; both
 * methods must use the same key for a save to read back.
 */
#include "combat/records/KillEnemyConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Combat {

KillEnemyConditionState::KillEnemyConditionState() : ConditionState(std::string(TypeName)) {}

void KillEnemyConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("killed", killed);
}

void KillEnemyConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("killed", killed);
}

}  // namespace Cobbleton::Combat
