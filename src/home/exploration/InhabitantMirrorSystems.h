#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
class IStageStateRepository;
class IWorldObjectRegistry;
}  // namespace Cobbleton::Stages
namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Home {

class InhabitantHomeState;
class InhabitantHomeTemplateLoader;

// One frame (cleanup): on an inhabitant mirror in the frame it is created.
struct InhabitantSpawnedMirrorFrame {};

// Asks, in the stage's first update, for a data-only mirror of every inhabitant of the saved home,
// and of every inhabitant rescued in the stage. Each load holds the stage's activation on its own
// entity (IsLoadingFlag); an unknown model or a failed template is logged and its entity removed.
class InhabitantLoadingMirrorSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<App::IModelsRepository>,
                            std::shared_ptr<InhabitantHomeTemplateLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    InhabitantLoadingMirrorSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                  std::shared_ptr<App::IModelsRepository> models,
                                  std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader,
                                  Kestrel::CancellationToken stageToken);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Kestrel::Task<> LoadAsync(std::shared_ptr<InhabitantHomeState> state, Kestrel::CancellationToken token);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader;
    Kestrel::CancellationToken stageToken;
    Kestrel::CancellationTokenSource cancellation;
    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Filter* added = nullptr;
};

// Turns each loaded inhabitant into its mirror entity, registered by (model id, unique id).
class InhabitantSpawnMirrorSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IWorldObjectRegistry>>;
    explicit InhabitantSpawnMirrorSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IWorldObjectRegistry> registry;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Re-deals every inhabitant mirror over the mirrored worker places, the most experienced first and
// round the places, as the home's reception does; only in frames that change the inputs.
class InhabitantAssignmentMirrorSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* loadedFlag = nullptr;
    Kestrel::Ecs::Filter* loadedFrame = nullptr;
    Kestrel::Ecs::Filter* spawned = nullptr;
    Kestrel::Ecs::Filter* inhabitants = nullptr;
    Kestrel::Ecs::Filter* places = nullptr;
};

}  // namespace Cobbleton::Home
