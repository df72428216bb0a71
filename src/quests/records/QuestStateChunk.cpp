/*
 * Saves the quest chains by location and finds single quest records within one. Lookups compare
 * ids from the front and take the first match; a location whose list was never created behaves
 * like one without records.
 */
#include "quests/records/QuestStateChunk.h"

#include <chrono>

#include "platform/base/Exceptions.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Quest {

void LocationQuestState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("activateQuestId", activateQuestId);
    // The member saveData is stored under the key quests.
    writer("quests", saveData);
    writer("startQuestRealTime", startQuestRealTime);
    writer("gameTimeDuration", gameTimeDuration);
}

void LocationQuestState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("activateQuestId", activateQuestId);
    reader("quests", saveData);
    reader("startQuestRealTime", startQuestRealTime);
    reader("gameTimeDuration", gameTimeDuration);
}

bool LocationQuestState::HasQuest(const std::string& id) const {
    if (!saveData) {
        return false;
    }
    for (const QuestObjectState& record : *saveData) {
        if (record.id == id) {
            return true;
        }
    }
    return false;
}

QuestObjectState* LocationQuestState::FindQuest(const std::string& id) {
    if (!saveData) {
        return nullptr;
    }
    for (QuestObjectState& record : *saveData) {
        if (record.id == id) {
            // Points into the vector, so adding or removing records can invalidate it; don't keep
            // it across such changes.
            return &record;
        }
    }
    return nullptr;
}

QuestObjectState LocationQuestState::GetQuest(const std::string& id) const {
    // The cast only reuses the non-const search; the record is read and copied, never changed. The
    // copy still shares its progress objects with the saved record.
    if (const QuestObjectState* found = const_cast<LocationQuestState*>(this)->FindQuest(id)) {
        return *found;
    }
    throw Kestrel::InvalidOperationException("Не найден стейт для " + id);
}

void LocationQuestState::SetupTime() {
    // Both times are reset together, so the duration always belongs to the latest start.
    startQuestRealTime =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    gameTimeDuration = 0;
}

void QuestStateChunk::WriteJson(Kestrel::Json::Writer& writer) const { writer("questStates", questStates); }

void QuestStateChunk::ReadJson(const Kestrel::Json::Reader& reader) { reader("questStates", questStates); }

}  // namespace Cobbleton::Quest
