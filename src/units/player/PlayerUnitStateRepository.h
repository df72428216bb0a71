#pragma once

#include <functional>
#include <memory>

#include "units/player/IPlayerStateRepository.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Units {

class PlayerStateChunk;
class PlayerUnitDataConverter;
class PlayerUnitDataState;

// Takes the chunk through the storage's safe load on every call and caches nothing of its own, so
// it always sees the chunk the storage holds.
class PlayerUnitStateRepository final : public IPlayerStateRepository {
public:
    PlayerUnitStateRepository(std::shared_ptr<Kestrel::IDataStorage> storage,
                              std::shared_ptr<PlayerUnitDataState> initialState,
                              std::shared_ptr<PlayerUnitDataConverter> converter);
    // The initial state read only when a first start needs it (a scene read before the data
    // models cannot hold it: its links name models).
    using InitialStateSource = std::function<std::shared_ptr<PlayerUnitDataState>()>;
    PlayerUnitStateRepository(std::shared_ptr<Kestrel::IDataStorage> storage, InitialStateSource initialState,
                              std::shared_ptr<PlayerUnitDataConverter> converter);

    std::shared_ptr<PlayerUnitState> GetPlayerUnitState() override;
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override;
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override;
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> entry) override;
    float GetCurrentStageGameTimeDuration() override;
    void Save() override;

private:
    std::shared_ptr<PlayerStateChunk> Chunk();

    std::shared_ptr<Kestrel::IDataStorage> storage_;
    std::shared_ptr<PlayerUnitDataState> initialState_;
    InitialStateSource initialStateSource_;
    std::shared_ptr<PlayerUnitDataConverter> converter_;
};

}  // namespace Cobbleton::Units
