#pragma once

namespace Cobbleton::Ecs::Common::Destroy {

// The entity is disposed when the stage group holding DestroyOnDisposeSystem is removed.
struct DestroyOnDisposeFlag {};

}  // namespace Cobbleton::Ecs::Common::Destroy
