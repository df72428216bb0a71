/*
 * Saves and loads a condition record, with the base condition's data handled before the one flag
 * added here.
 */
#include "content/records/ChoiceDoneConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Content {

ChoiceDoneConditionState::ChoiceDoneConditionState() : ConditionState(std::string(TypeName)) {}

void ChoiceDoneConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("isCompleted", isCompleted);
}

// The key must match the one in WriteJson, or a saved flag is not found again.
void ChoiceDoneConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("isCompleted", isCompleted);
}

}  // namespace Cobbleton::Content
