/*
 * Declares the storage-backed quest state repository and the batch through which new quest records
 * enter it. The repository owns the batch, and the batch calls back into the repository to look up
 * location states, so both work on the same cached chunk.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Inject.h"
#include "quests/state/IQuestDataStateRepository.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Quest {

// A fresh progress record of the template's own class (its values are not copied).
std::shared_ptr<Progress::QuestProgress> NewProgressLike(const Progress::QuestProgress& progressTemplate);

class QuestDataStateRepository final : public IQuestDataStateRepository {
public:
    using Interfaces = Kestrel::Di::Types<IQuestDataStateRepository>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IDataStorage>>;
    explicit QuestDataStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage);

    std::map<std::string, std::shared_ptr<LocationQuestState>>* AllQuestStates() override;
    IBatchUpdate& PrepareBatchUpdate() override;
    void Initialize(const QuestLocationInitialState& chain, const std::string& locationId) override;
    std::shared_ptr<LocationQuestState> GetLocationState(const std::string& locationId) override;
    void Dispose() override;

private:
    // Opened by PrepareBatchUpdate and merged by Dispose; the object itself lives on and serves
    // the next batch.
    class BatchUpdate final : public IBatchUpdate {
    public:
        explicit BatchUpdate(QuestDataStateRepository& repository) : repository(repository) {}
        void Open();
        QuestObjectState& GetQuest(const std::string& locationId, const std::string& id) override;
        bool HasQuest(const std::string& locationId, const std::string& id) override;
        void AddQuest(const std::string& locationId, QuestObjectState record) override;
        void Dispose() override;

    private:
        QuestDataStateRepository& repository;
        // Queued records grouped by location, with one entry per location id, in the order the
        // locations were first added.
        std::vector<std::pair<std::string, std::vector<QuestObjectState>>> pending;
        // Lists given back by earlier batches, reused.
        std::vector<std::vector<QuestObjectState>> pool;
        // True between Open and Dispose; Dispose does nothing while it is false.
        bool isInitialized = false;
    };

    QuestStateChunk& Fetch(const std::string& locationId);

    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    // Null until the first Fetch and again after Dispose; AllQuestStates reports that as a null
    // map and does not trigger a load.
    std::shared_ptr<QuestStateChunk> chunk;
    std::unique_ptr<BatchUpdate> batch;
};

}  // namespace Cobbleton::Quest
