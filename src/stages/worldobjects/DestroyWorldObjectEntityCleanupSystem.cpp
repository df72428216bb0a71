/*
 * Takes an entity that has both a world object component and the destroy flag out of the registry.
 */
#include "stages/worldobjects/DestroyWorldObjectEntityCleanupSystem.h"

#include "stages/worldobjects/IWorldObjectRegistry.h"

namespace Cobbleton::Stages {

DestroyWorldObjectEntityCleanupSystem::DestroyWorldObjectEntityCleanupSystem(
    std::shared_ptr<IWorldObjectRegistry> worldObjectRegistry)
    : worldObjectRegistry(std::move(worldObjectRegistry)) {}

void DestroyWorldObjectEntityCleanupSystem::Process(Kestrel::Ecs::Entity entity, WorldObjectComponent& object,
                                                    Ecs::Common::OneFrame::DestroyEntityFlag&, float) {
    // Needs the entity alive with its component attached, because the registry reads the unique id
    // from there.
    worldObjectRegistry->Remove(object.modelId, entity);
}

}  // namespace Cobbleton::Stages
