/*
 * Loads, readies and unloads the one current stage. LoadAsync brings in the scene and activates
 * the stage model found on its root objects. ReadyAsync then marks the world ready, at once or
 * after the start comics, and reports the outcome through playingComicsTask. UnloadAsync undoes
 * the load, using the scene and model that LoadAsync stored in loadedStage, so the calls must come
 * in that order.
 */
#include "stages/StageLoader.h"

#include <exception>
#include <string>
#include <utility>

#include "app/ISceneLoader.h"
#include "core/SceneExtensions.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/scenes/Scene.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageDataModel.h"
#include "stages/StageModel.h"
#include "stages/StageTokenSource.h"
#include "stages/records/StageState.h"
#include "ui/loading/ILoadingUIController.h"
#include "world/ICobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

using Kestrel::CancellationToken;
using Kestrel::CompletionSource;
using Kestrel::Task;

namespace {

// Accepts any root component that implements IStageModelProvider, such as HomeStageView. A null
// scene, a missing provider and a provider without a model all end in the same exception, so
// LoadAsync never stores a null model.
std::shared_ptr<StageModel> FindStageModel(const Kestrel::Content::SceneInstance& instance) {
    // The cast is unchecked, so the instance must hold either an engine Scene or null.
    auto scene = std::static_pointer_cast<Kestrel::Engine::Scene>(instance.scene);
    IStageModelProvider* provider =
        scene ? Kestrel::SceneExtensions::GetComponentFromSceneRoot<IStageModelProvider>(*scene) : nullptr;
    auto model = provider ? provider->Model() : nullptr;
    if (!model) {
        throw Kestrel::InvalidOperationException("The stage scene \"" + instance.name +
                                                 "\" has no stage model on its root objects");
    }
    return model;
}

// Plays the start comics; the world is marked ready only once they have ended, and a failed or
// cancelled comics ends playingComicsTask the same way, so nobody waits on it for ever.
Task<> PlayStartComics(std::shared_ptr<Ecs::ICobbleWorld> world,
                       std::shared_ptr<Content::ComicsAwaiter> awaiter, std::shared_ptr<StageDataModel> model,
                       CompletionSource<> playingComicsTask, CancellationToken token) {
    std::exception_ptr failure;
    try {
        auto play = awaiter->PlayComics(token);
        co_await play;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Handed to the completion source and not rethrown, because the task was detached with
        // Forget and has no caller to receive it.
        playingComicsTask.TrySetException(failure);
        co_return;
    }
    MarkWorldReady(*world, model, playingComicsTask);
}

}  // namespace

// Puts two marks on one new entity: WorldReadyFlag stays, while WorldReadyFrame goes at the
// frame's cleanup. Each call makes another entity, so a stage should pass through here once per
// load.
void MarkWorldReady(Ecs::ICobbleWorld& world, const std::shared_ptr<StageDataModel>& model,
                    CompletionSource<>& playingComicsTask) {
    auto& ecs = world.Get();
    const auto entity = ecs.CreateEntity();
    ecs.GetStash<Ecs::WorldReadyFlag>().Add(entity, Ecs::WorldReadyFlag{model});
    ecs.GetStash<Ecs::WorldReadyFrame>().Add(entity, Ecs::WorldReadyFrame{model});
    // StageLifecycle's filter asks for DestroyOnDisposeFlag beside WorldReadyFlag, and nothing
    // else here adds it, so the start of quests and music depends on this call.
    Ecs::Extensions::DestroyWithSystems(entity);
    // Comes last, so that whoever resumes on this task finds the entity complete.
    playingComicsTask.TrySetResult();
}

StageLoader::StageLoader(std::shared_ptr<App::ISceneLoader> sceneLoader,
                         std::shared_ptr<CurrentStageProvider> currentStageProvider,
                         std::shared_ptr<Ecs::ICobbleWorld> world,
                         std::shared_ptr<IStageStateRepository> stageStateRepository,
                         std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory,
                         std::shared_ptr<StageTokenSource> stageTokenSource)
    : sceneLoader(std::move(sceneLoader)),
      currentStageProvider(std::move(currentStageProvider)),
      world(std::move(world)),
      stageStateRepository(std::move(stageStateRepository)),
      comicsAwaiterFactory(std::move(comicsAwaiterFactory)),
      stageTokenSource(std::move(stageTokenSource)) {}

Task<> StageLoader::LoadAsync(std::shared_ptr<StageDataModel> model,
                              std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                              CancellationToken token) {
    const auto guard = loadingUIController->ShowLoadingScreen();
    // Releases the loading screen on every way out, including an exception or cancellation in a
    // later step. It is declared after guard and so runs before guard is destroyed.
    const Kestrel::ScopeGuard release([&guard] {
        if (guard) {
            guard->Dispose();
        }
    });
    loadingUIController->UpdateText("Загружаем сцену");
    // Before the scene exists, so that its containers already see the new stage.
    currentStageProvider->SetStage(model->Id());
    auto segments = loadingUIController->GetLoadingSegments();
    // Segments are optional: without them a null progress goes to the scene loader.
    auto progress = segments ? segments->GetSegment(1) : nullptr;
    auto load = sceneLoader->LoadSceneAsync(model->sceneReference, progress, token);
    auto scene = co_await load;
    auto stageModel = FindStageModel(scene);
    // Stored before activation, so that if Activate fails UnloadAsync still knows which scene to
    // take down.
    loadedStage = LoadedStage{scene, stageModel};
    auto activate = stageModel->Activate(model, token);
    co_await activate;
}

Task<> StageLoader::ReadyAsync(std::shared_ptr<StageDataModel> model, CompletionSource<> playingComicsTask,
                               CancellationToken token) {
    std::exception_ptr failure;
    try {
        auto ready = ReadyCore(model, playingComicsTask, token);
        co_await ready;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The world will not be marked ready: whoever waits for it hears why.
        playingComicsTask.TrySetException(failure);
        // The caller gets the same failure as those waiting on the task.
        std::rethrow_exception(failure);
    }
}

Task<> StageLoader::ReadyCore(std::shared_ptr<StageDataModel> model, CompletionSource<> playingComicsTask,
                              CancellationToken token) {
    std::shared_ptr<Content::ComicsAwaiter> awaiter;
    const auto state = stageStateRepository->GetStageState(model->Id());
    // The comics play only if the saved state does not show them as started and the stage has
    // valid data for them. The null check must come before IsValid.
    if (!state->startedComics && model->startComicsData && model->startComicsData->IsValid()) {
        auto create = comicsAwaiterFactory->CreateAsync(model->startComicsData->comicsModel.Id(),
                                                        *model->startComicsData, token);
        awaiter = co_await create;
    }
    // Covers both no comics due and a factory that returned none; the world is then ready before
    // this call ends.
    if (!awaiter) {
        MarkWorldReady(*world, model, playingComicsTask);
        co_return;
    }
    // Detached, so the comics run on after ReadyAsync returns. The world, awaiter and model are
    // passed as shared pointers, which keeps them alive without the loader.
    PlayStartComics(world, awaiter, model, playingComicsTask, token).Forget();
    // Waits for one late frame point, not for the end of the comics. A return from here therefore
    // does not mean that the world is ready; only playingComicsTask tells that.
    co_await Kestrel::NextFrame(Kestrel::FramePoint::LastPostLateUpdate, token);
}

Task<> StageLoader::UnloadAsync(std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                CancellationToken token) {
    if (!loadedStage.scene) {
        co_return;
    }
    // The stage token is cancelled first, so work bound to it is told to stop before the model is
    // deactivated and the scene removed.
    stageTokenSource->CancelAndReload();
    auto deactivate = loadedStage.model->Deactivate();
    co_await deactivate;
    auto unload = sceneLoader->UnloadSceneAsync(loadedStage.scene, loadingUIController, token);
    co_await unload;
    // Cleared only after the unload succeeds; if a step above throws, the stage is still recorded
    // as loaded.
    loadedStage = LoadedStage{};
}

}  // namespace Cobbleton::Stages
