/*
 * Puts the UnlockRequest on the acting entity itself, not on a separate request entity;
 * UnlockSystem does the actual unlocking.
 */
#include "world/actions/UnlockAction.h"

#include "platform/ecs/World.h"
#include "world/actions/UnlockComponents.h"

namespace Cobbleton::Ecs::Actions {

void UnlockAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    world.GetStash<UnlockRequest>().Set(entity, UnlockRequest{});
}

}  // namespace Cobbleton::Ecs::Actions
