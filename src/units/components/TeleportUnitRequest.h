#pragma once

#include <string>

namespace Cobbleton::Units {

// A unit's pending teleport, set by the teleport departure and by the player spawn; the player
// teleport system of the late phase carries it out and removes it.
struct TeleportUnitRequest {
    // The destination stage entry.
    std::string stageId;
    std::string entryPoint;
};

}  // namespace Cobbleton::Units
