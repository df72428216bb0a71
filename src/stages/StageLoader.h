/*
 * Declares the stage loader behind IStageLoader, which the load, ready and unload commands drive.
 * In a transition the calls come in a fixed order: UnloadAsync is awaited, then LoadAsync, and
 * then ReadyAsync runs while the transition waits on the completion source passed to it. Between
 * those calls the scene instance and the stage's model stay together in one member.
 */
#pragma once

#include <memory>

#include "content/comics/ComicsAwaiter.h"
#include "platform/addressables/ISceneLoader.h"
#include "platform/di/Inject.h"
#include "stages/IStageLoader.h"

namespace Cobbleton::App {
// A forward declaration is enough for types held through shared_ptr. ComicsAwaiter needs its full
// header, because its nested IFactory cannot be named from a forward declaration.
class ISceneLoader;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Stages {

class CurrentStageProvider;
class IStageStateRepository;
class StageModel;
class StageTokenSource;

// Has room for one stage at a time, so an old stage must be unloaded before the next load.
class StageLoader final : public IStageLoader {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::ISceneLoader>, std::shared_ptr<CurrentStageProvider>,
                            std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<IStageStateRepository>,
                            std::shared_ptr<Content::ComicsAwaiter::IFactory>,
                            std::shared_ptr<StageTokenSource>>;
    // The parameters follow the order of the types in Dependencies; change both together.
    StageLoader(std::shared_ptr<App::ISceneLoader> sceneLoader,
                std::shared_ptr<CurrentStageProvider> currentStageProvider,
                std::shared_ptr<Ecs::ICobbleWorld> world,
                std::shared_ptr<IStageStateRepository> stageStateRepository,
                std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory,
                std::shared_ptr<StageTokenSource> stageTokenSource);

    // LoadStageCommand calls this while it holds the loading screen and passes the same controller
    // on.
    Kestrel::Task<> LoadAsync(std::shared_ptr<StageDataModel> model,
                              std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                              Kestrel::CancellationToken token) override;
    // The completion source comes by value, yet ReadyStageCommand checks its own copy afterwards,
    // so the copies have to share one completion state.
    Kestrel::Task<> ReadyAsync(std::shared_ptr<StageDataModel> model,
                               Kestrel::CompletionSource<> playingComicsTask,
                               Kestrel::CancellationToken token) override;
    // A transition calls this without asking whether a stage is loaded, so it can run with nothing
    // in loadedStage.
    Kestrel::Task<> UnloadAsync(std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                Kestrel::CancellationToken token) override;

private:
    // The model pointer is null in a default-made value, which is how the loader starts.
    struct LoadedStage {
        Kestrel::Content::SceneInstance scene;
        std::shared_ptr<StageModel> model;
    };

    Kestrel::Task<> ReadyCore(std::shared_ptr<StageDataModel> model,
                              Kestrel::CompletionSource<> playingComicsTask,
                              Kestrel::CancellationToken token);

    std::shared_ptr<App::ISceneLoader> sceneLoader;
    std::shared_ptr<CurrentStageProvider> currentStageProvider;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<IStageStateRepository> stageStateRepository;
    std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory;
    std::shared_ptr<StageTokenSource> stageTokenSource;
    LoadedStage loadedStage;
};

// Creates the world-ready entity (WorldReadyFlag, WorldReadyFrame, gone with the stage's systems)
// and completes playingComicsTask.
void MarkWorldReady(Ecs::ICobbleWorld& world, const std::shared_ptr<StageDataModel>& model,
                    Kestrel::CompletionSource<>& playingComicsTask);

}  // namespace Cobbleton::Stages
