/*
 * Creates a transformer level condition's record and carries one integer to and from JSON after
 * the base part.
 */
#include "buildings/records/TransformerLevelConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Buildings {

TransformerLevelConditionState::TransformerLevelConditionState() : ConditionState(std::string(TypeName)) {}

void TransformerLevelConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    // Stored as the raw index, with no offset added here or taken off in ReadJson.
    writer("levelIndex", levelIndex);
}

void TransformerLevelConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("levelIndex", levelIndex);
}

}  // namespace Cobbleton::Buildings
