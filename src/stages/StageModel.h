#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "world/SystemGroupIds.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
namespace Systems {
class WorldSystemGroup;
}
}  // namespace Cobbleton::Ecs
namespace Cobbleton::Ui {
class ILoadingUIController;
}

namespace Cobbleton::Stages {

class CurrentStageProvider;
class IStageStateRepository;
class StageDataModel;

// The base of a stage's model, made by the stage's container: ensures the stage's saved state,
// brings the stage's two system groups into the world, waits for every object of the stage to load
// and restores the stage's progress.
class StageModel {
public:
    using GroupPtr = std::shared_ptr<Ecs::Systems::WorldSystemGroup>;
    virtual ~StageModel() = default;

    void Construct(std::shared_ptr<Ecs::ICobbleWorld> world,
                   std::shared_ptr<CurrentStageProvider> currentStageProvider, GroupPtr stageSystemGroup,
                   GroupPtr uiSystemGroup, std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                   std::shared_ptr<IStageStateRepository> stageStateRepository,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   Kestrel::CancellationToken sessionToken);
    using InjectionMethod = Kestrel::Di::Method<
        &StageModel::Construct,
        Kestrel::Di::Inject<
            std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<CurrentStageProvider>,
            Kestrel::Di::Id<Ecs::SystemGroupIds::Stage, GroupPtr>,
            Kestrel::Di::Id<Ecs::SystemGroupIds::Ui, GroupPtr>, std::shared_ptr<Ui::ILoadingUIController>,
            std::shared_ptr<IStageStateRepository>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>>;

    Kestrel::Task<> Activate(std::shared_ptr<StageDataModel> stageDataModel,
                             Kestrel::CancellationToken token);
    Kestrel::Task<> Deactivate();

    const std::shared_ptr<Ui::ILoadingUIController>& LoadingUIController() const {
        return loadingUIController;
    }
    const std::shared_ptr<IStageStateRepository>& StageStateRepository() const {
        return stageStateRepository;
    }
    const std::shared_ptr<Analytics::IAnalyticEventsSender>& AnalyticEventsSender() const {
        return analyticEventsSender;
    }
    const Kestrel::CancellationToken& SessionToken() const { return sessionToken; }
    // Empty before the first load.
    std::string CurrentStageId() const;

protected:
    // A hold over the stage's objects for the loading wait, or none.
    virtual std::shared_ptr<Kestrel::IDisposable> ToggleAllGameObjects() { return nullptr; }
    virtual void EnsureStageState() = 0;
    virtual Kestrel::Task<> ActivateInternal(std::shared_ptr<StageDataModel> stageDataModel,
                                             Kestrel::CancellationToken token);

    const std::shared_ptr<Ecs::ICobbleWorld>& World() const { return world; }

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<CurrentStageProvider> currentStageProvider;
    GroupPtr stageSystemGroup;
    GroupPtr uiSystemGroup;
    std::shared_ptr<Ui::ILoadingUIController> loadingUIController;
    std::shared_ptr<IStageStateRepository> stageStateRepository;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Kestrel::CancellationToken sessionToken;
};

// The root view of a stage scene hands out the stage's model.
class IStageModelProvider {
public:
    virtual ~IStageModelProvider() = default;
    virtual std::shared_ptr<StageModel> Model() const = 0;
};

}  // namespace Cobbleton::Stages
