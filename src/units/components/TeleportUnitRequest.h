#pragma once

#include <memory>

#include "platform/ecs/Entity.h"
#include "stages/records/StageEntry.h"

namespace Cobbleton::Content {
class ComicsAwaiter;
}

namespace Cobbleton::Units {

// A unit's pending teleport, set by the teleport departure and by the player spawn; the player
// teleport system of the late phase carries it out and removes it.
struct TeleportUnitRequest {
    Stages::StageEntry destination;
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;  // or none
    // The teleport used; none when the request does not come from a teleport.
    Kestrel::Ecs::Entity teleportEntity;
};

}  // namespace Cobbleton::Units
