#include "world/common/destroy/DestroyOnDisposeSystem.h"

#include "platform/ecs/World.h"
#include "world/common/destroy/AlsoDestroy.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"

namespace Cobbleton::Ecs::Common::Destroy {

void DestroyOnDisposeSystem::OnAwake() {
    World()->GetStash<AlsoDestroy>().MakeDisposing();
    filter_ = &World()->Filter().With<DestroyOnDisposeFlag>().Build();
}

void DestroyOnDisposeSystem::Dispose() {
    if (filter_ == nullptr) {
        return;
    }
    // Flags set since the world's last commit (say by a stage command between frames) count too.
    World()->Commit();
    for (const Kestrel::Ecs::Entity entity : *filter_) {
        World()->DisposeEntity(entity);
    }
}

}  // namespace Cobbleton::Ecs::Common::Destroy
