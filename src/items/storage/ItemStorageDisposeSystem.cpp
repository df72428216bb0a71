/*
 * Start-up work only: it tells the world how long change records and storages live, and has no
 * per-frame step of its own.
 */
#include "items/storage/ItemStorageDisposeSystem.h"

#include "items/storage/ItemStorageComponents.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {

void ItemStorageDisposeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<ItemStorageChangedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    world.GetStash<ItemStorage>().MakeDisposing();
}

}  // namespace Cobbleton::Items
