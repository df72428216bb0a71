/*
 * Watches the entities that carry IsLoadingFlag and, at the first update that finds none, puts
 * LoadingCompleteFlag on its own entity. OnAwake has to run first, since it builds the filter and
 * creates that entity; Dispose takes the entity away again.
 */
#include "world/common/LoadingCompleteTrackSystem.h"

#include "stages/components/IsLoadingFlag.h"
#include "world/common/CommonTags.h"

namespace Cobbleton::Ecs::Initialization {

void LoadingCompleteTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    loadingFilter_ = &world.Filter().With<Stages::IsLoadingFlag>().Build();
    loadingCompleteEntity_ = world.CreateEntity();
}

void LoadingCompleteTrackSystem::OnUpdate(float) {
    // Latched: loading that starts again later does not withdraw the flag.
    if (isInitialized_) {
        return;
    }
    if (loadingFilter_->IsEmpty()) {
        isInitialized_ = true;
        World()->GetStash<LoadingCompleteFlag>().TryAdd(loadingCompleteEntity_);
    }
}

void LoadingCompleteTrackSystem::Dispose() {
    if (Kestrel::Ecs::World* world = World(); world != nullptr && !world->IsDisposed()) {
        world->DisposeEntity(loadingCompleteEntity_);
    }
    isInitialized_ = false;
}

}  // namespace Cobbleton::Ecs::Initialization
