#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Ecs::Common::OneFrame {

void DestroyEntityCleanupSystem::Process(Kestrel::Ecs::Entity entity, DestroyEntityFlag&, float) {
    // Only the live entity of its id goes; a second disposal is harmless.
    World()->DisposeEntity(entity);
}

}  // namespace Cobbleton::Ecs::Common::OneFrame
