/*
 * Turns each kind of quest progress into JSON fields and back. Every class pairs a WriteJson with
 * a ReadJson that uses the same keys, and neither touches the type marker. Most kinds store a
 * single flag or a single count; the build-object kind also cleans its list while reading.
 */
#include "quests/records/QuestProgress.h"

#include <algorithm>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Quest::Progress {

// Writes the list as it stands; repeats are removed on reading, not here.
void BuildObjectProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("objectIds", objectIds);
}

void BuildObjectProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("objectIds", objectIds);
    // Read as a set: later repeats of an id are dropped.
    std::vector<std::string> unique;
    // Keeps the first occurrence and the order: a, b, a, c becomes a, b, c. The search is linear
    // for each id, which suits short lists.
    for (auto& id : objectIds) {
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) {
            // Moving empties only an entry that has already been compared; the source list is
            // replaced after the loop, so its moved-from strings are never used.
            unique.push_back(std::move(id));
        }
    }
    objectIds = std::move(unique);
}

void CompleteProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void CompleteProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

// The saved form is the same as that of the other count-only kinds, so the type marker alone tells
// them apart.
void CountProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("count", count);
}

void CountProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("count", count);
}

void CraftStartedProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("craftStartedIds", craftStartedIds);
}

// Unlike the object ids of BuildObjectProgress, this list gets no duplicate removal after reading.
void CraftStartedProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("craftStartedIds", craftStartedIds);
}

void ExchangeCompleteProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("count", count);
}

void ExchangeCompleteProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("count", count);
}

void FindObjectProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void FindObjectProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void GetEquipmentProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void GetEquipmentProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

// The flag and both counts are saved together, so a reload restores the earlier count along with
// the state it belongs to.
void GetResourceProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isInitialized", isInitialized);
    writer("previousCount", previousCount);
    writer("count", count);
}

void GetResourceProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isInitialized", isInitialized);
    reader("previousCount", previousCount);
    reader("count", count);
}

void InhabitantSavedProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("count", count);
}

void InhabitantSavedProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("count", count);
}

void KillEnemyProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("count", count);
}

void KillEnemyProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("count", count);
}

void OpenChestProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void OpenChestProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void TeleportToLocationProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void TeleportToLocationProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void TrueConditionProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

// Reads the same single key as the other flag-only kinds; a record is therefore told apart by its
// marker, not by its fields.
void TrueConditionProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void TurretSeatProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void TurretSeatProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void UpgradeItemProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void UpgradeItemProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

void UpgradeTransformerProgress::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isComplete", isComplete);
}

void UpgradeTransformerProgress::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isComplete", isComplete);
}

}  // namespace Cobbleton::Quest::Progress
