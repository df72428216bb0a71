/*
 * Prepares comics in the background and hands them on as components. One system builds the action
 * of a tile's comic; the other loads a comic that the stage state still lists as started and turns
 * it into a ComicsComponent once a WorldReadyFlag entity exists. Each starts a detached coroutine,
 * and the entity carries IsLoadingFlag until that coroutine takes the flag off or marks the entity
 * for removal. The coroutines take what they need by value, hold no pointer to their system, and
 * check that the entity is alive after their awaits.
 */
#include "content/comics/playback/ComicsLoadingSystems.h"

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "audio/IMusicPlayer.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ShowComicsActionData.h"
#include "core/assets/IAssetLoader.h"
#include "platform/engine/Debug.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/StageState.h"
#include "world/WorldReadyFlag.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/ActionsFactory.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Content {

namespace {

using Kestrel::Engine::DescribeException;
using Kestrel::Engine::Debug;

// Holds only the request entity and the factory, so that nothing dangles after an unload.
Kestrel::Task<> LoadAction(std::shared_ptr<Ecs::Actions::ActionsFactory> factory,
                           std::shared_ptr<ShowComicsActionData> data, Kestrel::Ecs::Entity entity,
                           Kestrel::CancellationToken token) {
    // Declared outside the try, so a failed build leaves it null and the code after the catch
    // still runs.
    std::shared_ptr<Ecs::Actions::IAction> action;
    try {
        auto build = factory->CreateAsync(data, token);
        action = co_await build;
    } catch (...) {
        Debug::LogError(fmt::format("The comic \"{}\" of a tile (entity {}) was not built: {}",
                                    data ? data->comicsModel.Id() : std::string(), entity.Id().Value(),
                                    DescribeException(std::current_exception())));
    }
    // The entity can be removed while the build is awaited, so its world is read only after this
    // check.
    if (!entity.IsAlive()) {
        co_return;
    }
    Kestrel::Ecs::World& world = *entity.World();
    if (action) {
        world.GetStash<Ecs::Actions::ActionComponent>().Set(entity, Ecs::Actions::ActionComponent{{action}, {}});
    }
    world.GetStash<Stages::IsLoadingFlag>().Remove(entity);
}

// Loads the content first and the music cue second, both under the same token. `state` is owned by
// the coroutine because the keys are read across two awaits and the id is needed for the log.
Kestrel::Task<> LoadComics(std::shared_ptr<Kestrel::IAssetLoader> assetLoader, ComicsState state,
                           Kestrel::Ecs::Entity entity,
                           Kestrel::CancellationToken token) {
    std::shared_ptr<Kestrel::Engine::GameObject> content;
    std::shared_ptr<Audio::MusicCue> cue;
    try {
        auto loadContent = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(state.comicsRef, token);
        content = co_await loadContent;
        auto loadCue = assetLoader->LoadAsync<Audio::MusicCue>(state.musicCueRef, token);
        cue = co_await loadCue;
    } catch (...) {
        Debug::LogError(fmt::format("The started comic \"{}\" was not restored: {}", state.comicsId,
                                    DescribeException(std::current_exception())));
        // Also drops content that did load when only the cue failed: the comic is given up as a
        // whole, not restored without its music.
        content.reset();
    }
    if (!entity.IsAlive()) {
        co_return;
    }
    // Reached after an exception and also when the loader returned no object. The entity was
    // created only for this load, so it goes away with it.
    if (!content) {
        Ecs::Extensions::MarkToRemove(entity);
        co_return;
    }
    Kestrel::Ecs::World& world = *entity.World();
    world.GetStash<LoadComicsComponent>().Set(entity, LoadComicsComponent{std::move(state), std::move(content), std::move(cue)});
    world.GetStash<Stages::IsLoadingFlag>().Remove(entity);
}

}  // namespace

ComicActionLoadingSystem::ComicActionLoadingSystem(std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory)
    : actionsFactory(std::move(actionsFactory)) {}

void ComicActionLoadingSystem::OnAwake() {
    // IsLoadingFlag stays on a request for as long as its build runs, which can span many updates;
    // leaving out BuildStartedFlag is what makes each request match once.
    requests = &World()
                    ->Filter()
                    .With<Stages::IsLoadingFlag>()
                    .With<LoadShowComicsActionRequest>()
                    .Without<BuildStartedFlag>()
                    .Build();
}

void ComicActionLoadingSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<LoadShowComicsActionRequest>();
    auto& started = world.GetStash<BuildStartedFlag>();
    for (const Kestrel::Ecs::Entity entity : *requests) {
        // Set before the build starts, so that the next update does not start a second one for the
        // same request.
        started.Set(entity, {});
        const LoadShowComicsActionRequest& request = stash.Get(entity);
        LoadAction(actionsFactory, request.data, entity, request.destroyToken).Forget();
    }
}

ComicsLoadingSystem::ComicsLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                         std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                                         std::shared_ptr<App::IModelsRepository> models,
                                         std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                         Kestrel::CancellationToken sessionToken)
    : stageStates(std::move(stageStates)),
      currentStage(std::move(currentStage)),
      models(std::move(models)),
      assetLoader(std::move(assetLoader)),
      sessionToken(std::move(sessionToken)) {}

// The restore is tried once, here. The filters are built before the early returns because OnUpdate
// reads them even when there is nothing to restore.
void ComicsLoadingSystem::OnAwake() {
    loaded = &World()->Filter().With<LoadComicsComponent>().Build();
    ready = &World()->Filter().With<Ecs::WorldReadyFlag>().Build();
    if (!currentStage || !currentStage->Id() || !stageStates) {
        return;
    }
    const std::shared_ptr<Stages::StageState> state = stageStates->GetStageState(*currentStage->Id());
    if (!state || !state->startedComics) {
        return;
    }
    const ComicsState& saved = *state->startedComics;
    std::shared_ptr<ComicsDataModel> model;
    if (models && models->HasModel(saved.comicsId)) {
        try {
            // HasModel answers for the id alone; a model of another type under that id shows up as
            // an exception here and is treated like a missing one.
            model = models->GetModel<ComicsDataModel>(saved.comicsId);
        } catch (const std::exception&) {
            model.reset();  // a model of another kind
        }
    }
    if (!model) {
        Debug::LogError(fmt::format("The started comic \"{}\" is no comics model: it is not restored", saved.comicsId));
        return;
    }
    // The model's own keys: the save may come from anywhere.
    ComicsState restored;
    restored.comicsId = model->Id();
    restored.comicsRef = model->comicsRef.RuntimeKey();
    restored.musicCueRef = model->musicCueRef.RuntimeKey();
    restored.totalSteps = model->totalSteps;
    // Taken from the save, unlike the step count: a save with 5 steps and a model that now has 7
    // restores a comic of 7.
    restored.shouldFadeOut = saved.shouldFadeOut;
    Kestrel::Ecs::World& world = *World();
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    // Set before the load starts: a load that finished at once would otherwise try to remove the
    // flag first, and it would then stay on.
    world.GetStash<Stages::IsLoadingFlag>().Set(entity, {});
    LoadComics(assetLoader, std::move(restored), entity, sessionToken).Forget();
}

void ComicsLoadingSystem::OnUpdate(float) {
    // A comic loaded before the world is ready keeps its LoadComicsComponent and is picked up by a
    // later update.
    if (loaded->IsEmpty() || ready->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<LoadComicsComponent>();
    auto& comics = world.GetStash<ComicsComponent>();
    for (const Kestrel::Ecs::Entity entity : *loaded) {
        LoadComicsComponent& load = stash.Get(entity);
        ComicsData data{load.comicsState.comicsRef, load.comicsPrefab, load.comicsState.totalSteps,
                        load.comicsState.musicCueRef, load.musicCue};
        // The step count begins at 0 because the restored state carries no progress: the comic
        // plays again from its start.
        comics.Set(entity, ComicsComponent{load.comicsState.comicsId, std::move(data), load.comicsState.shouldFadeOut, 0});
        // Last, because `load` refers into this stash. It also keeps the next update from creating
        // the comic again.
        stash.Remove(entity);
    }
}

}  // namespace Cobbleton::Content
