/*
 * Keeps quest states, keyed by location, in one cached chunk that is loaded from the data storage
 * or created there on first access. Reads go straight to the cached states, while new quest
 * records are queued in a single reusable batch and join a location's list only when the batch's
 * Dispose runs. PrepareBatchUpdate therefore has to come before AddQuest, and Dispose after it.
 * Seeding a location from its chain takes the same route.
 */
#include "quests/state/QuestDataStateRepository.h"

#include <typeindex>

#include "core/storage/IDataStorage.h"
#include "platform/base/Exceptions.h"
#include "quests/data/QuestData.h"
#include "quests/records/QuestProgress.h"

namespace Cobbleton::Quest {

using Progress::QuestProgress;

namespace {

template <class... Records>
std::shared_ptr<QuestProgress> NewOf(const QuestProgress& progressTemplate) {
    // The fold tests the classes in list order and stops creating once one matched. For a
    // CountProgress template the first two tests fail and the third makes the record. typeid
    // compares the exact runtime class, so an instance of a class derived from a listed one
    // matches nothing and the result stays null.
    std::shared_ptr<QuestProgress> made;
    ((typeid(progressTemplate) == typeid(Records) && !made ? (made = std::make_shared<Records>(), true) : false), ...);
    return made;
}

}  // namespace

std::shared_ptr<QuestProgress> NewProgressLike(const QuestProgress& progressTemplate) {
    using namespace Progress;
    auto made = NewOf<BuildObjectProgress, CompleteProgress, CountProgress, CraftStartedProgress,
                      ExchangeCompleteProgress, FindObjectProgress, GetEquipmentProgress, GetResourceProgress,
                      InhabitantSavedProgress, KillEnemyProgress, OpenChestProgress, TeleportToLocationProgress,
                      TrueConditionProgress, TurretSeatProgress, UpgradeItemProgress, UpgradeTransformerProgress>(
        progressTemplate);
    // A new progress class has to be added to the list above, or seeding a quest that uses it
    // throws here.
    if (!made) {
        throw Kestrel::NotImplementedException(std::string("Неизвестный класс прогресса ") +
                                               typeid(progressTemplate).name());
    }
    return made;
}

QuestDataStateRepository::QuestDataStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage)
    : dataStorage(std::move(dataStorage)) {}

// The location id matters only when storage holds no chunk yet: it then names the first entry.
// With a cached or loaded chunk the id is ignored, so the location may be absent from the result,
// and GetLocationState fills that gap.
QuestStateChunk& QuestDataStateRepository::Fetch(const std::string& locationId) {
    if (chunk) {
        return *chunk;
    }
    const std::string key(QuestStateChunk::QuestState);
    if (dataStorage->HasChunk(key)) {
        chunk = dataStorage->LoadChunk<QuestStateChunk>(key);
        return *chunk;
    }
    auto created = std::make_shared<QuestStateChunk>();
    auto location = std::make_shared<LocationQuestState>();
    location->saveData.emplace();
    created->questStates.emplace(locationId, std::move(location));
    dataStorage->SaveChunk(created);
    // Cached only after the save, so if SaveChunk throws, the next call starts over instead of
    // returning a chunk that was not stored.
    chunk = std::move(created);
    return *chunk;
}

std::map<std::string, std::shared_ptr<LocationQuestState>>* QuestDataStateRepository::AllQuestStates() {
    return chunk ? &chunk->questStates : nullptr;
}

std::shared_ptr<LocationQuestState> QuestDataStateRepository::GetLocationState(const std::string& locationId) {
    auto& states = Fetch(locationId).questStates;
    auto found = states.find(locationId);
    if (found == states.end() || !found->second) {
        // insert_or_assign also replaces an entry whose pointer is null, which a plain emplace
        // would leave in place.
        found = states.insert_or_assign(locationId, std::make_shared<LocationQuestState>()).first;
    }
    return found->second;
}

IQuestDataStateRepository::IBatchUpdate& QuestDataStateRepository::PrepareBatchUpdate() {
    if (!batch) {
        batch = std::make_unique<BatchUpdate>(*this);
    }
    // The same batch object is handed out each time, and Open discards records still queued from a
    // batch that was not disposed. Batches therefore cannot be nested.
    batch->Open();
    return *batch;
}

void QuestDataStateRepository::Initialize(const QuestLocationInitialState& chain, const std::string& locationId) {
    BatchScope scope(PrepareBatchUpdate());
    for (const auto& entry : chain.quests) {
        const std::shared_ptr<QuestData> data = entry.data.Get();
        if (!data) {
            continue;
        }
        // A quest already stored keeps its record and progress, so running this again for a
        // location adds only the quests it lacks.
        if (scope->HasQuest(locationId, data->Id())) {
            continue;
        }
        QuestObjectState record;
        record.id = data->Id();
        if (entry.activationProgress) {
            // Trackers change their record in place, so the state gets its own object and the
            // chain's template stays as it was.
            record.activationProgress = NewProgressLike(*entry.activationProgress);
        }
        if (entry.completionProgress) {
            record.completionProgress = NewProgressLike(*entry.completionProgress);
        }
        scope->AddQuest(locationId, std::move(record));
    }
}

// Drops only the cached chunk, without saving it. AllQuestStates returns null until the next Fetch
// loads it again.
void QuestDataStateRepository::Dispose() { chunk.reset(); }

void QuestDataStateRepository::BatchUpdate::Open() {
    for (auto& [location, records] : pending) {
        records.clear();
        pool.push_back(std::move(records));
    }
    pending.clear();
    isInitialized = true;
}

QuestObjectState& QuestDataStateRepository::BatchUpdate::GetQuest(const std::string& locationId,
                                                                  const std::string& id) {
    // Searches the stored list only: a record queued by AddQuest can be found here after Dispose
    // has merged it.
    if (QuestObjectState* found = repository.GetLocationState(locationId)->FindQuest(id)) {
        return *found;
    }
    throw Kestrel::InvalidOperationException("Не найден стейт для " + id);
}

bool QuestDataStateRepository::BatchUpdate::HasQuest(const std::string& locationId, const std::string& id) {
    return repository.GetLocationState(locationId)->HasQuest(id);
}

void QuestDataStateRepository::BatchUpdate::AddQuest(const std::string& locationId, QuestObjectState record) {
    if (HasQuest(locationId, record.id)) {
        return;
    }
    for (auto& [location, records] : pending) {
        if (location == locationId) {
            records.push_back(std::move(record));
            return;
        }
    }
    std::vector<QuestObjectState> list;
    // Takes over an emptied list from an earlier batch to reuse its capacity.
    if (!pool.empty()) {
        list = std::move(pool.back());
        pool.pop_back();
    }
    list.push_back(std::move(record));
    pending.emplace_back(locationId, std::move(list));
}

void QuestDataStateRepository::BatchUpdate::Dispose() {
    // Makes a repeated Dispose harmless: without an Open in between there is nothing to merge.
    if (!isInitialized) {
        return;
    }
    for (auto& [location, records] : pending) {
        const std::shared_ptr<LocationQuestState> state = repository.GetLocationState(location);
        std::vector<QuestObjectState> rebuilt;
        const std::size_t old = state->saveData ? state->saveData->size() : 0;
        // With 3 stored and 2 queued records this reserves 5 places; the stored ones go first,
        // then the queued ones in the order they were added. The old vector is replaced, so
        // pointers to its elements do not survive the merge.
        rebuilt.reserve(old + records.size());
        if (state->saveData) {
            for (QuestObjectState& record : *state->saveData) {
                rebuilt.push_back(std::move(record));
            }
        }
        for (QuestObjectState& record : records) {
            rebuilt.push_back(std::move(record));
        }
        state->saveData = std::move(rebuilt);
        records.clear();
        pool.push_back(std::move(records));
    }
    pending.clear();
    isInitialized = false;
}

}  // namespace Cobbleton::Quest
