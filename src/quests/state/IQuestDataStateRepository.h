#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/base/IDisposable.h"
#include "quests/records/QuestStateChunk.h"

namespace Cobbleton::Quest {

class QuestLocationInitialState;

// Owns the chunk "quest-state" for the quests: creates it on first use and the records of a chain
// when it starts, and hands out states and records to change in place. It never writes the file
// after the chunk's creation: the save system writes it with every other chunk.
class IQuestDataStateRepository {
public:
    // Writes through GetQuest act at once; the records queued with AddQuest are appended together
    // when the batch is disposed, which rebuilds the arrays (no record reference outlives it).
    class IBatchUpdate : public Kestrel::IDisposable {
    public:
        // The record itself; throws "Не найден стейт для <id>" without one.
        virtual QuestObjectState& GetQuest(const std::string& locationId, const std::string& id) = 0;
        // Over the saved array only.
        virtual bool HasQuest(const std::string& locationId, const std::string& id) = 0;
        // Ignored when the saved array holds the id already.
        virtual void AddQuest(const std::string& locationId, QuestObjectState record) = 0;
    };

    // Disposes the batch when it goes.
    class BatchScope {
    public:
        explicit BatchScope(IBatchUpdate& batch) : batch(&batch) {}
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;
        ~BatchScope() { batch->Dispose(); }
        IBatchUpdate* operator->() const { return batch; }

    private:
        IBatchUpdate* batch;
    };

    virtual ~IQuestDataStateRepository() = default;

    // The chunk's locations; null while no chunk is cached here.
    virtual std::map<std::string, std::shared_ptr<LocationQuestState>>* AllQuestStates() = 0;
    // The one batch, opened anew (an open one loses its queued records).
    virtual IBatchUpdate& PrepareBatchUpdate() = 0;
    // Appends the records missing for the chain's quests, in chain order.
    virtual void Initialize(const QuestLocationInitialState& chain, const std::string& locationId) = 0;
    // The location's state, made (with no records) when missing.
    virtual std::shared_ptr<LocationQuestState> GetLocationState(const std::string& locationId) = 0;
    // Forgets the cached chunk.
    virtual void Dispose() = 0;
};

}  // namespace Cobbleton::Quest
