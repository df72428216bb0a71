/*
 * Starts a single UnloadStageCommand in a frame that has unload requests, and lets it run on after
 * OnUpdate returns.
 */
#include "stages/UnloadStageSystem.h"

#include <utility>

#include "platform/ecs/World.h"
#include "stages/entries/StageRequests.h"

namespace Cobbleton::Stages {

namespace {

// Holds the command for as long as it runs.
Kestrel::Task<> RunUnload(std::shared_ptr<UnloadStageCommand> command, Kestrel::CancellationToken token) {
    auto run = command->ExecuteAsync(std::move(token));
    co_await run;
}

}  // namespace

UnloadStageSystem::UnloadStageSystem(std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory,
                                     Kestrel::CancellationToken sessionToken)
    : unloadStageCommandFactory(std::move(unloadStageCommandFactory)),
      sessionToken(std::move(sessionToken)) {}

void UnloadStageSystem::OnAwake() {
    // OnUpdate uses this pointer without a check, so OnAwake has to come first.
    requests = &World()->Filter().With<UnloadStageRequest>().Build();
}

void UnloadStageSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    // Cleared before the command is made, so a failure in Create does not meet the same requests
    // in the next frame. Nothing is read from them: three requests lead to the same one unload.
    World()->GetStash<UnloadStageRequest>().RemoveAll();
    // Its failure is logged by the unobserved-failure report.
    RunUnload(unloadStageCommandFactory->Create(), sessionToken).Forget();
}

}  // namespace Cobbleton::Stages
