#pragma once

namespace Cobbleton::Units {

// The saved state of the player.
class IPlayerStateRepository {
public:
    virtual ~IPlayerStateRepository() = default;
    // Seconds of game time stored for the current stage.
    virtual float GetCurrentStageGameTimeDuration() const = 0;
};

}  // namespace Cobbleton::Units
