#pragma once

#include <memory>
#include <string>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Kestrel {
class IAssetLoader;
}

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Ecs::Actions {
class ActionsFactory;
}

namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Content {

// Update: builds a tile's comic action ahead of the opening, once per request; the request entity
// then gets the ActionComponent and stops loading. A build that fails or is cancelled is logged and
// still ends the loading (the tile then shows no comic), so that the stage loads.
class ComicActionLoadingSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Actions::ActionsFactory>>;
    explicit ComicActionLoadingSystem(std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    struct BuildStartedFlag {};

    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Update: replays the comic the stage's state still holds as started (a restart or a reload came in
// the middle of it) once the stage's world is ready. The comic is the model of the saved id, loaded
// with that model's keys: the saved keys are never loaded. An unknown id or content that does not
// load is logged and nothing is shown ("startedComics" stays).
class ComicsLoadingSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CurrentStageProvider>,
                            std::shared_ptr<App::IModelsRepository>, std::shared_ptr<Kestrel::IAssetLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    ComicsLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                        std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                        std::shared_ptr<App::IModelsRepository> models, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                        Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* loaded = nullptr;
    Kestrel::Ecs::Filter* ready = nullptr;
};

}  // namespace Cobbleton::Content
