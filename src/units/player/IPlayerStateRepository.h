#pragma once

#include <memory>

namespace Cobbleton::Stages {
struct StageEntry;
}

namespace Cobbleton::Units {

class PlayerUnitState;

// The only service over the "player-state" chunk.
class IPlayerStateRepository {
public:
    virtual ~IPlayerStateRepository() = default;

    // The saved unit; on a first run one converted from the initial state is stored in the cached
    // chunk (not written) and returned.
    virtual std::shared_ptr<PlayerUnitState> GetPlayerUnitState() = 0;
    // The current stage entry, the same object each time; none before the first.
    virtual std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() = 0;
    virtual std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() = 0;
    // The current entry becomes the previous one and the stage time starts again at 0.
    virtual void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> entry) = 0;
    virtual float GetCurrentStageGameTimeDuration() = 0;
    // Writes the chunk to its file now.
    virtual void Save() = 0;
};

}  // namespace Cobbleton::Units
