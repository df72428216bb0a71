#pragma once

#include <memory>
#include <string>

namespace Cobbleton::World {
class WorldObjectState;
}

namespace Cobbleton::Stages {

class StageState;
class ExplorationStageState;
class HomeStageState;

// The saved state of every stage, one chunk "stages/<stage id>" each. Records are the cached ones,
// changed in place; only Save writes a file. Every reader but HasStageState and FetchHomeState
// expects the chunk to exist (the stage model ensures it on activation).
class IStageStateRepository {
public:
    virtual ~IStageStateRepository() = default;

    virtual bool HasStageState(const std::string& stageId) = 0;
    // InvalidCastException for a stage whose record is not an exploration one.
    virtual std::shared_ptr<ExplorationStageState> GetExplorationStageState(const std::string& stageId) = 0;
    // The home's record; created empty and cached (not written) on the first call, isNew then true.
    virtual std::shared_ptr<HomeStageState> FetchHomeState(bool& isNew) = 0;
    virtual std::shared_ptr<HomeStageState> FetchHomeState() = 0;
    virtual std::shared_ptr<StageState> GetStageState(const std::string& stageId) = 0;
    // Puts the record into its stage's chunk, creating the chunk in the cache when there is none.
    virtual void SetStageState(std::shared_ptr<StageState> state) = 0;
    // Looks the record up by unique id only: the model id does not narrow the search.
    virtual bool TryGetObjectState(const std::string& stageId, const std::string& modelId,
                                   const std::string& uniqueId,
                                   std::shared_ptr<World::WorldObjectState>& state) = 0;
    virtual bool HasObjectState(const std::string& stageId, const std::string& modelId,
                                const std::string& uniqueId) = 0;
    virtual void AddObjectState(const std::string& stageId,
                                std::shared_ptr<World::WorldObjectState> objectState) = 0;
    // Writes the stage's chunk to its file now.
    virtual void Save(const std::string& stageId) = 0;
};

}  // namespace Cobbleton::Stages
