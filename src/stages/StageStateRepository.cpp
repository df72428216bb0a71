/*
 * Keeps the saved state of stages, with one storage chunk for each stage id. Reads pass through
 * LoadChunk, which throws on a chunk without a record, so GetStageState does not return null.
 * SetStageState and AddObjectState change the record without writing it out, and Save loads the
 * chunk again to store it. This relies on the storage giving back the same chunk object for the
 * same key.
 */
#include "stages/StageStateRepository.h"

#include <utility>

#include "core/storage/IDataStorage.h"
#include "platform/base/Exceptions.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/HomeStageState.h"
#include "stages/records/StageStateChunk.h"

namespace Cobbleton::Stages {

namespace {

const std::string HomeStageId(HomeStageState::HomeStageId);

}  // namespace

StageStateRepository::StageStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage)
    : dataStorage(std::move(dataStorage)) {}

// Asks only whether the chunk exists. A true answer does not promise a record inside it, so
// GetStageState can still throw.
bool StageStateRepository::HasStageState(const std::string& stageId) {
    return dataStorage->HasChunk(StageStateChunk::GetContractKey(stageId));
}

std::shared_ptr<ExplorationStageState> StageStateRepository::GetExplorationStageState(
    const std::string& stageId) {
    auto state = std::dynamic_pointer_cast<ExplorationStageState>(GetStageState(stageId));
    // A null state was ruled out by LoadChunk, so a null here means a record of another type.
    if (!state) {
        throw Kestrel::InvalidCastException("The stage \"" + stageId + "\" is not an exploration stage");
    }
    return state;
}

// Finds the home record or makes it. A new record is placed in its chunk but not saved here, so
// the caller has to call Save to store it.
std::shared_ptr<HomeStageState> StageStateRepository::FetchHomeState(bool& isNew) {
    if (HasStageState(HomeStageId)) {
        isNew = false;
        auto state = std::dynamic_pointer_cast<HomeStageState>(GetStageState(HomeStageId));
        if (!state) {
            throw Kestrel::InvalidCastException("The home stage's record is not a home record");
        }
        return state;
    }
    auto state = std::make_shared<HomeStageState>();
    // The record is filed under state->id, so a default-made HomeStageState must already carry the
    // home id. With another id, the next call would not find it and would make a new one.
    SetStageState(state);
    isNew = true;
    return state;
}

std::shared_ptr<HomeStageState> StageStateRepository::FetchHomeState() {
    bool isNew = false;
    return FetchHomeState(isNew);
}

std::shared_ptr<StageState> StageStateRepository::GetStageState(const std::string& stageId) {
    return LoadChunk(stageId)->state;
}

// Replaces the record held so far under the same id.
void StageStateRepository::SetStageState(std::shared_ptr<StageState> state) {
    if (!state) {
        throw Kestrel::ArgumentNullException("SetStageState needs a stage state");
    }
    // The key is taken from state->id before the next line moves the pointer away. SafeLoadChunk
    // has to give a chunk even for a key not stored yet, which is the case FetchHomeState brings
    // here.
    auto chunk = dataStorage->SafeLoadChunk<StageStateChunk>(StageStateChunk::GetContractKey(state->id));
    chunk->state = std::move(state);
}

// The model id is ignored: within a stage the unique id alone finds the object. A chunk without a
// record throws rather than giving false.
bool StageStateRepository::TryGetObjectState(const std::string& stageId, const std::string&,
                                             const std::string& uniqueId,
                                             std::shared_ptr<World::WorldObjectState>& state) {
    return GetStageState(stageId)->TryGetObjectState(uniqueId, state);
}

bool StageStateRepository::HasObjectState(const std::string& stageId, const std::string& modelId,
                                          const std::string& uniqueId) {
    std::shared_ptr<World::WorldObjectState> state;
    return TryGetObjectState(stageId, modelId, uniqueId, state);
}

void StageStateRepository::AddObjectState(const std::string& stageId,
                                          std::shared_ptr<World::WorldObjectState> objectState) {
    GetStageState(stageId)->AddObjectState(std::move(objectState));
}

// Going through LoadChunk means that a chunk without a record throws before it can be written.
void StageStateRepository::Save(const std::string& stageId) {
    dataStorage->SaveChunk(LoadChunk(stageId));
}

std::shared_ptr<StageStateChunk> StageStateRepository::LoadChunk(const std::string& stageId) {
    const std::string key = StageStateChunk::GetContractKey(stageId);
    auto chunk = dataStorage->LoadChunk<StageStateChunk>(key);
    // A chunk file without its record would otherwise hand out nothing to every caller.
    if (!chunk->state) {
        throw Kestrel::InvalidOperationException("The chunk \"" + key + "\" holds no stage state");
    }
    return chunk;
}

}  // namespace Cobbleton::Stages
