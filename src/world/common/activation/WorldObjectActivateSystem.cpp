/*
 * Turns an activation request on a placed object into the lasting IsActive tag. OnAwake caches the
 * stash that Process adds to.
 */
#include "world/common/activation/WorldObjectActivateSystem.h"

namespace Cobbleton::Ecs::Common::Activation {

void WorldObjectActivateSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    activeStash_ = &World()->GetStash<IsActive>();
}

void WorldObjectActivateSystem::Process(Kestrel::Ecs::Entity entity, ActivateEntityFlag&,
                                        Stages::WorldObjectComponent&, float) {
    activeStash_->TryAdd(entity);
    // Removing the request keeps the entity from being processed again next frame.
    stash1->Remove(entity);
}

}  // namespace Cobbleton::Ecs::Common::Activation
