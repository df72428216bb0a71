#pragma once

#include <memory>
#include <string>

#include "home/records/CarriageState.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class IStageStateRepository;
class HomeStageState;
}  // namespace Cobbleton::Stages
namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Home {

// Once the stage is ready: the notification aggregator, then the train's mirrors from the saved
// home state: the locomotive, then one per saved carriage in list order. A carriage record with an
// unknown model id or a level outside its model is logged (unique id, field) and gets no mirror.
class CarriageMirrorSpawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<App::IModelsRepository>>;
    CarriageMirrorSpawnSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                              std::shared_ptr<App::IModelsRepository> models);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void CreateLocomotiveMirror(const Stages::HomeStageState& home);
    void CreateCarriageMirror(const std::shared_ptr<CarriageState>& state);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<App::IModelsRepository> models;
    Kestrel::Ecs::Filter* ready = nullptr;
};

// Once per stage: the mirror world counts as loaded when there are mirrors and none is loading.
class MirrorWorldReadySystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Filter* mirrors = nullptr;
    Kestrel::Ecs::Filter* loading = nullptr;
};

// The home button's notification sources: build and upgrade follow their flags, a finished
// construction and a full factory hold for the rest of the stage.
class CarriageMirrorConditionsAggregatorSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* aggregators = nullptr;
    Kestrel::Ecs::Filter* buildAvailable = nullptr;
    Kestrel::Ecs::Filter* upgradeAvailable = nullptr;
    Kestrel::Ecs::Filter* repairComplete = nullptr;
    Kestrel::Ecs::Filter* factoryFull = nullptr;
};

// Writes the handlers of a dirty carriage mirror into its record in the home state ("LOC_HOME"),
// touching nothing else of it. Every mirror comes from a saved record, so a missing one is a
// programming error (logged by the base).
class CarriageHandlerSerializationSystem final : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<CarriageState> {
protected:
    std::string GetStageId() override;
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    void UpdateState(Kestrel::Ecs::Entity owner, CarriageState& state) override;
    std::shared_ptr<CarriageState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                               const std::string& uniqueId) override;
};

}  // namespace Cobbleton::Home
