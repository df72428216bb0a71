/*
 * Declares the commands that load a stage, ready it, unload it and swap one for another, and those
 * that lead home or back. TransitionStageCommand holds factories for the load, ready and unload
 * commands, so one transition is built from fresh instances of the other three under a single
 * lock. LoadHomeStageCommand and LoadPreviousStageCommand are synchronous and hold the world but
 * no stage loader. RequestStageTransition is the entry point for code that has just a world and a
 * target entry. Commands receive their collaborators as shared pointers through the constructor,
 * in the order their Dependencies alias lists them.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/interfaces/ILogger.h"
#include "app/errors/IReloadingLocker.h"
#include "app/commands/ICommand.h"
#include "app/models/BaseSettings.h"
#include "app/models/IModelsRepository.h"
#include "camera/IGameCameraController.h"
#include "content/comics/ComicsAwaiter.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Factory.h"
#include "stages/IStageLoader.h"
#include "stages/records/StageEntry.h"
#include "ui/fade/IScreenFade.h"
#include "ui/hud/JoystickHint.h"
#include "ui/loading/ILoadingUIController.h"
#include "units/player/IPlayerStateRepository.h"
#include "world/ICobbleWorld.h"
#include "world/utilities/SerializedDictionary.h"

// The commands that move the game between stages, each made by its factory for one execution.
namespace Cobbleton::Stages {

// Works on one stage entry fixed at construction, so loading another stage takes another command.
// Unlike ReadyStageCommand it cannot take a shared reference to itself, so an execution that reads
// its fields after a suspension relies on the caller to hold the command until the task ends.
class LoadStageCommand final : public App::ICommandAsync {
public:
    // The entry is the one argument the caller gives; the other constructor parameters are
    // resolved by the container.
    class Factory : public Kestrel::Di::PlaceholderFactory<LoadStageCommand, StageEntry> {};
    using Dependencies =
        Kestrel::Di::Inject<StageEntry, std::shared_ptr<Ui::ILoadingUIController>,
                            std::shared_ptr<IStageLoader>, std::shared_ptr<App::IModelsRepository>>;
    // Dependencies repeats these parameter types in the same order, so a parameter added, removed
    // or moved here needs the same change there.
    LoadStageCommand(StageEntry stageEntry, std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                     std::shared_ptr<IStageLoader> stageLoader,
                     std::shared_ptr<App::IModelsRepository> modelsRepository);

    Kestrel::Task<> ExecuteAsync(Kestrel::CancellationToken token) override;

private:
    // A copy, so the caller's entry may go away or change while the load runs.
    StageEntry stageEntry;
    std::shared_ptr<Ui::ILoadingUIController> loadingUIController;
    std::shared_ptr<IStageLoader> stageLoader;
    std::shared_ptr<App::IModelsRepository> modelsRepository;
};

// Keeps itself alive while it runs: a boot torn down during the start comics drops its last
// reference while the execution still has the comics' outcome to hand on.
class ReadyStageCommand final : public App::ICommandAsync, public std::enable_shared_from_this<ReadyStageCommand> {
public:
    class Factory : public Kestrel::Di::PlaceholderFactory<ReadyStageCommand, StageEntry> {};
    using Dependencies = Kestrel::Di::Inject<StageEntry, std::shared_ptr<IStageLoader>,
                                             std::shared_ptr<App::IModelsRepository>,
                                             std::shared_ptr<Ui::ILoadingUIController>>;
    ReadyStageCommand(StageEntry stageEntry, std::shared_ptr<IStageLoader> stageLoader,
                      std::shared_ptr<App::IModelsRepository> modelsRepository,
                      std::shared_ptr<Ui::ILoadingUIController> loadingUIController);

    // Taking a reference through shared_from_this needs the command to be owned by a shared_ptr
    // already; without such an owner the call throws std::bad_weak_ptr.
    Kestrel::Task<> ExecuteAsync(Kestrel::CancellationToken token) override;
    // Ends once the stage's world is marked ready (after its start comics), or with the failure
    // that kept it from being marked.
    Kestrel::Task<> PlayingComicsTask() const { return playingComicsTask.Task(); }

private:
    // The private half of the execution, apart from ExecuteAsync, which is the part callers start.
    Kestrel::Task<> ExecuteCore(Kestrel::CancellationToken token);

    StageEntry stageEntry;
    std::shared_ptr<IStageLoader> stageLoader;
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<Ui::ILoadingUIController> loadingUIController;
    // Lets the comics be awaited apart from ExecuteAsync. It belongs to the command, so one
    // command reports one outcome, and waiting for the next stage's comics means asking the next
    // command.
    Kestrel::CompletionSource<> playingComicsTask;
};

// Carries no stage entry: what gets unloaded is up to the stage loader and cannot be chosen by the
// caller.
class UnloadStageCommand final : public App::ICommandAsync {
public:
    class Factory : public Kestrel::Di::PlaceholderFactory<UnloadStageCommand> {};
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ui::ILoadingUIController>, std::shared_ptr<IStageLoader>>;
    UnloadStageCommand(std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                       std::shared_ptr<IStageLoader> stageLoader);

    Kestrel::Task<> ExecuteAsync(Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Ui::ILoadingUIController> loadingUIController;
    std::shared_ptr<IStageLoader> stageLoader;
};

// Leaves the current stage for another under the reloading lock, between a fade-out and a fade-in.
class TransitionStageCommand final : public App::ICommandAsync {
public:
    // Both the target entry and the comics awaiter come from the caller, so each transition can be
    // given its own awaiter.
    class Factory : public Kestrel::Di::PlaceholderFactory<TransitionStageCommand, StageEntry,
                                                           std::shared_ptr<Content::ComicsAwaiter>> {};
    using Dependencies = Kestrel::Di::Inject<
        StageEntry, std::shared_ptr<Content::ComicsAwaiter>, std::shared_ptr<Ecs::ICobbleWorld>,
        std::shared_ptr<Ui::IScreenFade>, std::shared_ptr<Camera::IGameCameraController>,
        std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>>,
        std::shared_ptr<LoadStageCommand::Factory>, std::shared_ptr<ReadyStageCommand::Factory>,
        std::shared_ptr<UnloadStageCommand::Factory>, std::shared_ptr<App::IReloadingLocker>>;
    // The longest list here, and the three command factories differ just in type; keep the order
    // equal to that of Dependencies.
    TransitionStageCommand(
        StageEntry stageEntry, std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter,
        std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Ui::IScreenFade> screenFade,
        std::shared_ptr<Camera::IGameCameraController> gameCameraController,
        std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> screenFadeAwaiterFactory,
        std::shared_ptr<LoadStageCommand::Factory> loadStageCommandFactory,
        std::shared_ptr<ReadyStageCommand::Factory> readyStageCommandFactory,
        std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory,
        std::shared_ptr<App::IReloadingLocker> reloadingLocker);

    Kestrel::Task<> ExecuteAsync(Kestrel::CancellationToken token) override;

private:
    // Stops following the player's unit and has it destroyed; nothing when there is none.
    void HidePlayer();

    StageEntry stageEntry;
    // Shared with whoever asked for the transition, who can go on using it after this command is
    // gone.
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Ui::IScreenFade> screenFade;
    std::shared_ptr<Camera::IGameCameraController> gameCameraController;
    // A factory and not one awaiter, so the fade-out and the fade-in can each wait on their own.
    std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> screenFadeAwaiterFactory;
    // This and the next two are factories because a stage command serves one execution; a stored
    // command could not be reused for a second transition.
    std::shared_ptr<LoadStageCommand::Factory> loadStageCommandFactory;
    std::shared_ptr<ReadyStageCommand::Factory> readyStageCommandFactory;
    std::shared_ptr<UnloadStageCommand::Factory> unloadStageCommandFactory;
    std::shared_ptr<App::IReloadingLocker> reloadingLocker;
};

class LoadHomeStageCommand final : public App::ICommand {
public:
    class Factory : public Kestrel::Di::PlaceholderFactory<LoadHomeStageCommand> {};
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, Kestrel::Di::Optional<Ui::JoystickHint>>;
    LoadHomeStageCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                         std::shared_ptr<Ui::JoystickHint> joystickHint);

    // Returns no task, so a caller cannot await the stage change through this command.
    void Execute() override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
    // Declared Optional in Dependencies, so it is null where no hint is bound and has to be
    // checked before use.
    std::shared_ptr<Ui::JoystickHint> joystickHint;
};

// Where going back to a stage leads instead (stage id to entry), edited as a list of pairs.
class StageRedirectionSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // Exact key match.
    bool TryGetRedirectionStage(const std::string& stageId, StageEntry& entry) const;

    // Keyed by the id of the stage being returned to. With a key "cave" mapped to the entry of
    // "village", going back to "cave" leads to "village", while "cave_2" finds nothing.
    Utils::SerializedDictionary<std::string, StageEntry> stages;
};

// Needs the player's state as well as the redirections: the first is where the game remembers
// about the player, the second can replace the stage that going back would lead to.
class LoadPreviousStageCommand final : public App::ICommand {
public:
    class Factory : public Kestrel::Di::PlaceholderFactory<LoadPreviousStageCommand> {};
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>,
                            std::shared_ptr<Units::IPlayerStateRepository>, std::shared_ptr<App::ILogger>,
                            std::shared_ptr<StageRedirectionSettings>>;
    LoadPreviousStageCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                             std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository,
                             std::shared_ptr<App::ILogger> logger,
                             std::shared_ptr<StageRedirectionSettings> stageRedirectionSettings);

    void Execute() override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Units::IPlayerStateRepository> playerStateRepository;
    std::shared_ptr<App::ILogger> logger;
    // Shared settings, read through TryGetRedirectionStage, whose false result means the stage has
    // no redirection.
    std::shared_ptr<StageRedirectionSettings> stageRedirectionSettings;
};

// A request entity that goes with the stage's systems.
void RequestStageTransition(Ecs::ICobbleWorld& world, StageEntry entry);

}  // namespace Cobbleton::Stages
