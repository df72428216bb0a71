#pragma once

namespace Cobbleton::Stages {

// A request on a new entity: the stage unload system starts unloading the current stage the next
// time it runs.
struct UnloadStageRequest {};

}  // namespace Cobbleton::Stages
