/*
 * Ties the destroy flag to the registry's bookkeeping: the two component types given to the base
 * class select an entity, and Process receives both by reference.
 */
#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Stages {

class IWorldObjectRegistry;

// Cleanup: a world object marked for removal leaves the registry before the post-stage group
// disposes it.
class DestroyWorldObjectEntityCleanupSystem final
    : public Ecs::Systems::SimpleCleanupSystem<WorldObjectComponent,
                                               Ecs::Common::OneFrame::DestroyEntityFlag> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IWorldObjectRegistry>>;
    explicit DestroyWorldObjectEntityCleanupSystem(std::shared_ptr<IWorldObjectRegistry> worldObjectRegistry);

protected:
    // The presence of the flag is the whole signal; neither its content nor the delta time is
    // used.
    void Process(Kestrel::Ecs::Entity entity, WorldObjectComponent& object,
                 Ecs::Common::OneFrame::DestroyEntityFlag& flag, float deltaTime) override;

private:
    // Shared ownership keeps the registry alive for as long as this system exists.
    std::shared_ptr<IWorldObjectRegistry> worldObjectRegistry;
};

}  // namespace Cobbleton::Stages
