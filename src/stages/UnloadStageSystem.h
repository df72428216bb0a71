#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "stages/commands/StageCommands.h"
#include "world/systems/SimpleCleanupSystem.h"

namespace Kestrel::Ecs {
class Filter;
}

namespace Cobbleton::Stages {

// Cleanup: unloads the current stage, without loading another, when an UnloadStageRequest is
// made; every request of the frame is consumed by the one unload.
class UnloadStageSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<UnloadStageCommand::Factory>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    UnloadStageSystem(std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory,
                      Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* requests = nullptr;
};

}  // namespace Cobbleton::Stages
