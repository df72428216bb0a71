/*
 * Writes and reads one quest record under matching keys, so a key changed in one method must
 * change in the other.
 */
#include "quests/records/QuestObjectState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Quest {

void QuestObjectState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("isCompleted", isCompleted);
    writer("isInstantRewardCollected", isInstantRewardCollected);
    // Both progress values are pointers to an abstract base, so the concrete class depends on the
    // quest-progress converter.
    writer("completionProgress", completionProgress);
    writer("activationProgress", activationProgress);
}

void QuestObjectState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("isCompleted", isCompleted);
    reader("isInstantRewardCollected", isInstantRewardCollected);
    reader("completionProgress", completionProgress);
    reader("activationProgress", activationProgress);
}

}  // namespace Cobbleton::Quest
