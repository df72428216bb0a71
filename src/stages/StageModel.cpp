/*
 * Runs the part of a stage's life that stages share: Construct stores the injected services,
 * Activate brings the stage up in steps, and Deactivate takes its system groups out again. What
 * differs between stages is left to the virtual hooks that Activate calls on its way. Construct
 * has to come first, since the other methods use the stored pointers without a check.
 */
#include "stages/StageModel.h"

#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "stages/CurrentStageProvider.h"
#include "ui/loading/ILoadingUIController.h"
#include "world/ICobbleWorld.h"
#include "world/common/CommonTags.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Stages {

// Both system groups have the same type and are told apart only by their ids in InjectionMethod,
// so swapping the two parameters would still compile.
void StageModel::Construct(std::shared_ptr<Ecs::ICobbleWorld> world,
                           std::shared_ptr<CurrentStageProvider> currentStageProvider,
                           GroupPtr stageSystemGroup, GroupPtr uiSystemGroup,
                           std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                           std::shared_ptr<IStageStateRepository> stageStateRepository,
                           std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                           Kestrel::CancellationToken sessionToken) {
    this->world = std::move(world);
    this->currentStageProvider = std::move(currentStageProvider);
    this->stageSystemGroup = std::move(stageSystemGroup);
    this->uiSystemGroup = std::move(uiSystemGroup);
    this->loadingUIController = std::move(loadingUIController);
    this->stageStateRepository = std::move(stageStateRepository);
    this->analyticEventsSender = std::move(analyticEventsSender);
    this->sessionToken = std::move(sessionToken);
}

// The provider's id can be unset; an empty string then stands in for it in the analytics calls.
std::string StageModel::CurrentStageId() const {
    const auto& id = currentStageProvider->Id();
    return id ? *id : std::string();
}

Kestrel::Task<> StageModel::Activate(std::shared_ptr<StageDataModel> stageDataModel,
                                     Kestrel::CancellationToken token) {
    analyticEventsSender->SendLocationLoading(CurrentStageId(), "1 get state");
    // Comes before the groups are pushed, so the stage's systems do not enter the world ahead of
    // its saved state.
    EnsureStageState();
    world->PushSystems(stageSystemGroup);
    world->PushSystems(uiSystemGroup);
    {
        // The inner block limits the hold to the loading wait. The guard disposes it at the end of
        // the block, also when the wait throws, so the objects are released before progress is
        // restored. The default hook returns null, hence the check.
        const auto hold = ToggleAllGameObjects();
        const Kestrel::ScopeGuard release([&hold] {
            if (hold) {
                hold->Dispose();
            }
        });
        loadingUIController->UpdateText("Обновляем объекты");
        analyticEventsSender->SendLocationLoading(CurrentStageId(), "2 loading objects");
        // One entity with LoadingCompleteFlag is enough to end the wait; the filter is kept by
        // reference and asked again at each check.
        auto& loaded = world->Get().Filter().With<Ecs::Initialization::LoadingCompleteFlag>().Build();
        // A named predicate: g++ 12 miscompiles a co_await that also makes a capturing lambda.
        const auto objectsLoaded = [&loaded] { return !loaded.IsEmpty(); };
        co_await Kestrel::WaitUntil(objectsLoaded, token);
    }
    analyticEventsSender->SendLocationLoading(CurrentStageId(), "3 restore progress");
    auto restore = ActivateInternal(std::move(stageDataModel), token);
    co_await restore;
    // Reached only after the wait and the restore have both succeeded, so a cancelled or failed
    // activation is not reported as an open location.
    analyticEventsSender->SendLocationOpen(CurrentStageId());
}

// Removes the groups in the reverse of the order Activate pushed them. The work is done by the
// time the method returns, so the task is already complete.
Kestrel::Task<> StageModel::Deactivate() {
    world->RemoveSystems(uiSystemGroup);
    world->RemoveSystems(stageSystemGroup);
    return Kestrel::Task<>::CompletedTask();
}

Kestrel::Task<> StageModel::ActivateInternal(std::shared_ptr<StageDataModel>, Kestrel::CancellationToken) {
    return Kestrel::Task<>::CompletedTask();
}

}  // namespace Cobbleton::Stages
