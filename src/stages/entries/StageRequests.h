#pragma once

#include <memory>

#include "stages/records/StageEntry.h"

namespace Cobbleton::Content {
class ComicsAwaiter;
}

namespace Cobbleton::Stages {

// Asks for a switch to another stage; served in the cleanup phase.
struct StageTransitionRequest {
    StageEntry entry;
    // Comics to play during the switch, or none.
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;
};

// Asks to unload the current stage without loading another.
struct UnloadStageRequest {};

}  // namespace Cobbleton::Stages
