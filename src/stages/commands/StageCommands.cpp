/*
 * Implements the commands that move the game between stages. RequestStageTransition only leaves a
 * request in the world, and the transition system answers it with a TransitionStageCommand. That
 * command fades out and then runs the unload, load and ready commands in turn, each calling the
 * stage loader under its own hold on the loading screen. The ready command signals through
 * playingComicsTask, which lets the fade-in begin before the ready command has ended. The home and
 * previous-stage commands just choose a target and make a request.
 */
#include "stages/commands/StageCommands.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/interfaces/ILogger.h"
#include "app/errors/IReloadingLocker.h"
#include "app/models/IModelsRepository.h"
#include "camera/IGameCameraController.h"
#include "content/comics/ComicsAwaiter.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "platform/tween/TweenManager.h"
#include "stages/IStageLoader.h"
#include "stages/StageDataModel.h"
#include "stages/entries/StageRequests.h"
#include "ui/fade/IScreenFade.h"
#include "ui/hud/JoystickHint.h"
#include "ui/loading/ILoadingUIController.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/player/IPlayerStateRepository.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

using Kestrel::CancellationToken;
using Kestrel::Task;

namespace {

// Releases a hold when the command ends, however it ends.
class HoldRelease {
public:
    explicit HoldRelease(std::shared_ptr<Kestrel::IDisposable> hold) : hold(std::move(hold)) {}
    // Not copyable, as two copies would dispose the same hold twice.
    HoldRelease(const HoldRelease&) = delete;
    HoldRelease& operator=(const HoldRelease&) = delete;
    ~HoldRelease() {
        // A null hold is allowed and means there is nothing to release.
        if (hold) {
            hold->Dispose();
        }
    }

private:
    std::shared_ptr<Kestrel::IDisposable> hold;
};

// Runs a command that holds itself alive until it ends, even when its starter has gone.
Task<> ExecuteHolding(std::shared_ptr<App::ICommandAsync> command, CancellationToken token) {
    auto run = command->ExecuteAsync(std::move(token));
    co_await run;
}

}  // namespace

// Returns without switching anything; the transition begins when StageTransitionSystem next
// updates.
void RequestStageTransition(Ecs::ICobbleWorld& world, StageEntry entry) {
    auto& ecs = world.Get();
    const auto entity = ecs.CreateEntity();
    Ecs::Extensions::DestroyWithSystems(entity);
    // The comics awaiter is left null, so a transition requested here skips the comics step.
    ecs.GetStash<StageTransitionRequest>().Set(entity, StageTransitionRequest{std::move(entry), nullptr});
}

LoadStageCommand::LoadStageCommand(StageEntry stageEntry,
                                   std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                   std::shared_ptr<IStageLoader> stageLoader,
                                   std::shared_ptr<App::IModelsRepository> modelsRepository)
    : stageEntry(std::move(stageEntry)),
      loadingUIController(std::move(loadingUIController)),
      stageLoader(std::move(stageLoader)),
      modelsRepository(std::move(modelsRepository)) {}

Task<> LoadStageCommand::ExecuteAsync(CancellationToken token) {
    // The guard lives in the coroutine, so the loading screen stays held across the await and is
    // released on a throw as well.
    const HoldRelease guard(loadingUIController->ShowLoadingScreen());
    auto model = modelsRepository->GetModel<StageDataModel>(stageEntry.id);
    auto load = stageLoader->LoadAsync(model, loadingUIController, token);
    co_await load;
}

ReadyStageCommand::ReadyStageCommand(StageEntry stageEntry, std::shared_ptr<IStageLoader> stageLoader,
                                     std::shared_ptr<App::IModelsRepository> modelsRepository,
                                     std::shared_ptr<Ui::ILoadingUIController> loadingUIController)
    : stageEntry(std::move(stageEntry)),
      stageLoader(std::move(stageLoader)),
      modelsRepository(std::move(modelsRepository)),
      loadingUIController(std::move(loadingUIController)) {}

Task<> ReadyStageCommand::ExecuteAsync(CancellationToken token) {
    // Keeps the command alive across the awaits, so playingComicsTask still exists in the failure
    // path. The command must therefore already be owned by a shared_ptr.
    const auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        auto ready = ExecuteCore(token);
        co_await ready;
    } catch (...) {
        // Cancellation lands here too, so the waiting transition is released in that case as well.
        failure = std::current_exception();
    }
    if (failure) {
        // Whoever waits for the world (the transition) must not wait for ever.
        playingComicsTask.TrySetException(failure);
        // If the world was marked ready before the failure, the source is already complete and
        // keeps its result. Rethrowing is then what carries the error to whoever awaits this
        // command.
        std::rethrow_exception(failure);
    }
}

Task<> ReadyStageCommand::ExecuteCore(CancellationToken token) {
    const HoldRelease guard(loadingUIController->ShowLoadingScreen());
    auto model = modelsRepository->GetModel<StageDataModel>(stageEntry.id);
    auto ready = stageLoader->ReadyAsync(model, playingComicsTask, token);
    co_await ready;
    // When ReadyAsync returns without completing the source, there is no world-ready frame to wait
    // for and the hold is released at once.
    if (playingComicsTask.IsCompleted()) {
        // The world-ready frame is processed under the loading screen.
        co_await Kestrel::NextFrame(Kestrel::FramePoint::LastPostLateUpdate, token);
    }
}

UnloadStageCommand::UnloadStageCommand(std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                       std::shared_ptr<IStageLoader> stageLoader)
    : loadingUIController(std::move(loadingUIController)), stageLoader(std::move(stageLoader)) {}

// Takes no stage entry, because the loader itself knows which stage it holds.
Task<> UnloadStageCommand::ExecuteAsync(CancellationToken token) {
    const HoldRelease guard(loadingUIController->ShowLoadingScreen());
    auto unload = stageLoader->UnloadAsync(loadingUIController, token);
    co_await unload;
}

TransitionStageCommand::TransitionStageCommand(
    StageEntry stageEntry, std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter,
    std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Ui::IScreenFade> screenFade,
    std::shared_ptr<Camera::IGameCameraController> gameCameraController,
    std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> screenFadeAwaiterFactory,
    std::shared_ptr<LoadStageCommand::Factory> loadStageCommandFactory,
    std::shared_ptr<ReadyStageCommand::Factory> readyStageCommandFactory,
    std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory,
    std::shared_ptr<App::IReloadingLocker> reloadingLocker)
    : stageEntry(std::move(stageEntry)),
      comicsAwaiter(std::move(comicsAwaiter)),
      world(std::move(world)),
      screenFade(std::move(screenFade)),
      gameCameraController(std::move(gameCameraController)),
      screenFadeAwaiterFactory(std::move(screenFadeAwaiterFactory)),
      loadStageCommandFactory(std::move(loadStageCommandFactory)),
      readyStageCommandFactory(std::move(readyStageCommandFactory)),
      unloadStageCommandFactory(std::move(unloadStageCommandFactory)),
      reloadingLocker(std::move(reloadingLocker)) {}

// The order of the steps is the contract here: the screen is covered before the old stage goes,
// and uncovered only after the new world is ready. A throw at any await skips the remaining steps.
Task<> TransitionStageCommand::ExecuteAsync(CancellationToken token) {
    // Held until the command ends, also by an exception, so the lock spans the whole switch.
    const HoldRelease lock(reloadingLocker->Lock());
    // Done before the first await, so the player is already marked for removal while the screen
    // fades out.
    HidePlayer();
    auto fadeOutAwaiter = screenFadeAwaiterFactory->Create();
    auto fadeOut = fadeOutAwaiter->FadeOut(token);
    co_await fadeOut;
    // Comics play after the fade-out has finished and while the old stage is still loaded; a null
    // awaiter skips them.
    if (comicsAwaiter) {
        auto comics = comicsAwaiter->PlayComics(token);
        co_await comics;
    }
    // Nothing is awaited between this and the unload command taking its hold, so the loading
    // screen takes over from the fade.
    screenFade->Disable();
    auto unloadCommand = unloadStageCommandFactory->Create();
    auto unload = unloadCommand->ExecuteAsync(token);
    // The old stage has to be gone before the load starts, since the loader has a single slot for
    // a loaded stage.
    co_await unload;
    auto loadCommand = loadStageCommandFactory->Create(stageEntry);
    auto load = loadCommand->ExecuteAsync(token);
    co_await load;
    auto readyCommand = readyStageCommandFactory->Create(stageEntry);
    // A failed start comics ends this command before the ready command ends.
    auto ready = ExecuteHolding(readyCommand, token);
    auto worldReady = readyCommand->PlayingComicsTask();
    // The ready command was started above and completes this source part-way through; waiting here
    // before starting it would never end. If that command fails first, the source carries its
    // exception and this await throws it.
    co_await worldReady;
    auto fadeInAwaiter = screenFadeAwaiterFactory->Create();
    auto fadeIn = fadeInAwaiter->FadeIn(token);
    co_await fadeIn;
    // Awaited last, so that an error raised after the world was ready still reaches the caller,
    // and the lock is normally kept until the ready command is done.
    co_await ready;
}

// Does nothing without a living player: the camera keeps its tracking and the tweens go on.
void TransitionStageCommand::HidePlayer() {
    auto& ecs = world->Get();
    auto& players = ecs.Filter().With<Units::ControlledByPlayer>().Build();
    if (players.IsEmpty()) {
        return;
    }
    const auto player = players.First();
    if (!ecs.IsAlive(player)) {
        return;
    }
    // Tracking stops before the unit is marked, so the camera does not follow a unit that is about
    // to be destroyed.
    gameCameraController->ToggleTrack(false);
    auto& destroy = ecs.GetStash<Units::ShouldDestroyUnitFlag>();
    // The unit may carry the flag already, so it is added only when absent.
    if (!destroy.Has(player)) {
        destroy.Add(player);
    }
    // There may be no tween manager, hence the null check. This runs before the fade-out starts,
    // so tweens begun by the fade are not among those killed.
    if (auto* tweens = Kestrel::Tween::TweenManager::TryCurrent()) {
        tweens->KillAll(false);
    }
}

LoadHomeStageCommand::LoadHomeStageCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                           std::shared_ptr<Ui::JoystickHint> joystickHint)
    : world(std::move(world)), joystickHint(std::move(joystickHint)) {}

void LoadHomeStageCommand::Execute() {
    // The hint is optional; a null pointer just skips this step.
    if (joystickHint) {
        joystickHint->StopHint();
    }
    RequestStageTransition(*world, StageEntry{"LOC_HOME", EntryPoint::Default});
}

void StageRedirectionSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    // Fills the map from a stage id to the entry that replaces it.
    reader("stages", stages);
}

// Writes entry only when a redirection is found, so the caller's value survives a miss. It looks
// once and follows no chain: with A leading to B and B to C, asking for A gives B.
bool StageRedirectionSettings::TryGetRedirectionStage(const std::string& stageId, StageEntry& entry) const {
    const auto found = stages.find(stageId);
    if (found == stages.end()) {
        return false;
    }
    entry = found->second;
    return true;
}

LoadPreviousStageCommand::LoadPreviousStageCommand(
    std::shared_ptr<Ecs::ICobbleWorld> world,
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
    std::shared_ptr<App::ILogger> logger, std::shared_ptr<StageRedirectionSettings> stageRedirectionSettings)
    : world(std::move(world)),
      playerStateRepository(std::move(playerStateRepository)),
      logger(std::move(logger)),
      stageRedirectionSettings(std::move(stageRedirectionSettings)) {}

void LoadPreviousStageCommand::Execute() {
    auto previous = playerStateRepository->GetPreviousStageEntry();
    // With no previous stage, no request is made and the player stays where they are.
    if (!previous) {
        logger->LogMessage("LoadPreviousStageCommand: Предыдущего стейджа в стейте нет");
        return;
    }
    // A copy, because it may be replaced below and is moved into the request at the end; the
    // stored previous entry stays as it was.
    StageEntry entry = *previous;
    StageEntry redirection;
    // The settings may be null, which means no redirection. A match replaces the whole entry,
    // entry point included: if A is mapped to B, a previous entry of A requests B, while an
    // unmapped C is requested unchanged.
    if (stageRedirectionSettings &&
        stageRedirectionSettings->TryGetRedirectionStage(previous->id, redirection)) {
        entry = redirection;
        logger->LogMessage("LoadPreviousStageCommand: Переход на локацию " + entry.id);
    } else {
        logger->LogMessage("LoadPreviousStageCommand: Возвращение на предыдущую локацию");
    }
    RequestStageTransition(*world, std::move(entry));
}

}  // namespace Cobbleton::Stages
