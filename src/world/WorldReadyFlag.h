#pragma once

#include <memory>

namespace Cobbleton::Stages {
class StageDataModel;
}

namespace Cobbleton::Ecs {

// The current stage's world has finished loading and is ready. The stage loader readies a stage by
// creating one entity with this flag, a WorldReadyFrame and DestroyOnDisposeFlag, so the flag goes
// when the stage's group is removed.
struct WorldReadyFlag {
    // The stage that became ready (kept after its one-frame marker is gone).
    std::shared_ptr<Stages::StageDataModel> model;
};

// One-frame: the stage whose world became ready in this frame.
struct WorldReadyFrame {
    std::shared_ptr<Stages::StageDataModel> model;
};

}  // namespace Cobbleton::Ecs
