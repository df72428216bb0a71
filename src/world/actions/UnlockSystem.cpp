/*
 * Turns UnlockRequest into the loss of IsLocked and a one-frame ObjectUnlockedFrame. OnAwake
 * fetches the filter and stashes that OnUpdate relies on, so it has to run first.
 */
#include "world/actions/UnlockSystem.h"

#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Ecs::Actions {

void UnlockSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requestFilter = &world.Filter().With<UnlockRequest>().Build();
    requestStash = &world.GetStash<UnlockRequest>();
    lockedStash = &world.GetStash<IsLocked>();
    unlockedStash = &world.GetStash<ObjectUnlockedFrame>();
    Extensions::RegisterOneFrameFilter<ObjectUnlockedFrame>(world, Common::OneFrame::CleanupOrder::Cleanup);
}

void UnlockSystem::OnUpdate(float) {
    if (requestFilter->IsEmpty()) {
        return;
    }
    for (Kestrel::Ecs::Entity entity : *requestFilter) {
        // Remove reports whether the tag was there, so an object that was not locked gets no
        // ObjectUnlockedFrame.
        if (lockedStash->Remove(entity)) {
            unlockedStash->TryAdd(entity);
        }
        // Done in both cases, or the request would match the filter again at the next update.
        requestStash->Remove(entity);
    }
}

}  // namespace Cobbleton::Ecs::Actions
