#pragma once

#include <memory>
#include <optional>

#include "stages/entries/StageEntry.h"

namespace Cobbleton::Units {

struct PlayerUnitState;

// The player's saved state ("player-state").
class IPlayerStateRepository {
public:
    virtual ~IPlayerStateRepository() = default;
    virtual std::shared_ptr<PlayerUnitState> GetPlayerUnitState() = 0;
    virtual void Save() = 0;
    // Seconds of game time spent on the current stage.
    virtual float GetCurrentStageGameTimeDuration() = 0;
    virtual std::optional<Stages::StageEntry> GetPreviousStageEntry() = 0;
    // The current entry becomes the previous one and the stage time restarts; nothing is written.
    virtual void SetCurrentStageEntry(const Stages::StageEntry& entry) = 0;
};

}  // namespace Cobbleton::Units
