/*
 * Saves a completed flag on top of what the base state writes; both directions run the base first.
 */
#include "quests/records/QuestCompleteConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Quest {

QuestCompleteConditionState::QuestCompleteConditionState() : ConditionState(std::string(TypeName)) {}

void QuestCompleteConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    // The key is isComplete although the member is isCompleted; ReadJson must use the same
    // spelling.
    writer("isComplete", isCompleted);
}

void QuestCompleteConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("isComplete", isCompleted);
}

}  // namespace Cobbleton::Quest
