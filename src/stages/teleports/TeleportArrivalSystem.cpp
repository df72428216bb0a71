/*
 * Keeps a registry of arrived units on each teleport and uses it to filter that teleport's enter
 * events. OnAwake builds the three filters that OnUpdate walks, so it has to run first. In one
 * update arrivals are recorded, then enters are checked, then exits clear the record.
 */
#include "stages/teleports/TeleportArrivalSystem.h"

#include "stages/teleports/TeleportComponents.h"
#include "world/common/EntityRegistry.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Stages {

using Ecs::Common::OneFrame::CleanupOrder;

void TeleportArrivalSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<TeleportArriveFrame>(world, CleanupOrder::Cleanup);
    arrivals = &world.Filter().With<TeleportComponent>().With<TeleportArriveFrame>().Build();
    enters = &world.Filter().With<TeleportEnterFrame>().Build();
    exits = &world.Filter().With<TeleportExitFrame>().Build();
}

void TeleportArrivalSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!arrivals->IsEmpty()) {
        auto& arrived = world.GetStash<TeleportArriveFrame>();
        // Arrivals go first: a unit that arrives and enters in the same frame must already be
        // registered when its enter event is tested below.
        for (Kestrel::Ecs::Entity entity : *arrivals) {
            Ecs::Extensions::AddRegistry(entity, arrived.Get(entity).unit);
        }
    }
    if (!enters->IsEmpty()) {
        auto& entered = world.GetStash<TeleportEnterFrame>();
        for (Kestrel::Ecs::Entity entity : *enters) {
            if (Ecs::Extensions::HasInRegistry(entity, entered.Get(entity).unit)) {
                entered.Remove(entity);
            }
        }
    }
    if (!exits->IsEmpty()) {
        auto& exited = world.GetStash<TeleportExitFrame>();
        // Exits go last, so an enter in the same frame is still dropped; the next enter after this
        // one stays.
        for (Kestrel::Ecs::Entity entity : *exits) {
            Ecs::Extensions::RemoveRegistry(entity, exited.Get(entity).unit, true);
        }
    }
}

}  // namespace Cobbleton::Stages
