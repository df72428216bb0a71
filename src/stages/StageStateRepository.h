/*
 * Declares the IStageStateRepository that works on top of the data storage. Callers pass stage ids
 * and get shared pointers to state records; chunks and their keys stay behind the private
 * LoadChunk.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/di/Inject.h"
#include "stages/IStageStateRepository.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Stages {

class StageStateChunk;

class StageStateRepository final : public IStageStateRepository {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IDataStorage>>;
    explicit StageStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage);

    bool HasStageState(const std::string& stageId) override;
    std::shared_ptr<ExplorationStageState> GetExplorationStageState(const std::string& stageId) override;
    // isNew is an output: true when this call made the record, false when it was already there.
    std::shared_ptr<HomeStageState> FetchHomeState(bool& isNew) override;
    std::shared_ptr<HomeStageState> FetchHomeState() override;
    // Throws instead of returning null when the chunk has no record.
    std::shared_ptr<StageState> GetStageState(const std::string& stageId) override;
    void SetStageState(std::shared_ptr<StageState> state) override;
    bool TryGetObjectState(const std::string& stageId, const std::string& modelId,
                           const std::string& uniqueId,
                           std::shared_ptr<World::WorldObjectState>& state) override;
    bool HasObjectState(const std::string& stageId, const std::string& modelId,
                        const std::string& uniqueId) override;
    // Changes the record in memory; Save is a separate step.
    void AddObjectState(const std::string& stageId,
                        std::shared_ptr<World::WorldObjectState> objectState) override;
    void Save(const std::string& stageId) override;

private:
    std::shared_ptr<StageStateChunk> LoadChunk(const std::string& stageId);

    // The only field: the repository caches nothing itself and goes back to the storage on each
    // call.
    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
};

}  // namespace Cobbleton::Stages
