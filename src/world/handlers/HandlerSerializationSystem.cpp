#include "world/handlers/HandlerSerializationSystem.h"

#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Handlers {

void HandlerSerializationSystem::Process(Kestrel::Ecs::Entity entity, HandlerComponent& handler,
                                         Database::IsDirtyFlag&, float) {
    // The owner may have gone in this frame; its handlers go with it.
    if (handler.target.IsAlive()) {
        Extensions::SetDirty(handler.target);
    }
    Extensions::RemoveDirty(entity);
}

void HandlerCleanupSystem::Process(Kestrel::Ecs::Entity entity, HandlerComponent&, HandlerPerformedFlag&,
                                   float) {
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->DisposeEntity(entity);
    }
}

}  // namespace Cobbleton::Ecs::Handlers
