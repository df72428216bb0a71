/*
 * Registers the debug console, its commands and the service that handles them in two dependency
 * injection contexts. The main installer binds each command under IDebugCommand, and its
 * DebugCommandService works with those bindings. The stage installer binds nothing under that
 * interface and hands a second service its three tile commands directly. Both services are created
 * eagerly. Without COBBLETON_DEBUG_COMMANDS the includes and bindings drop out and both methods
 * are empty.
 */
#include "debug/installers/DebugConsoleInstallers.h"

#ifdef COBBLETON_DEBUG_COMMANDS
#include "app/interfaces/ISnapshotService.h"
#include "app/models/IModelsRepository.h"
#include "debug/DebugCommandService.h"
#include "debug/commands/GameCommands.h"
#include "debug/commands/QuestCommands.h"
#include "debug/commands/TileCommands.h"
#include "debug/commands/WorldCommands.h"
#include "fx/haptic/HapticFeedback.h"
#include "items/components/InventoryModel.h"
#include "platform/di/Instantiator.h"
#include "platform/console/DebugConsole.h"
#include "platform/di/Container.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionsFactory.h"
#include "core/assets/IAssetLoader.h"
#include "app/backend/IBackendApiSettings.h"
#include "quests/IQuestService.h"
#include "stages/exploration/ExplorationStageModel.h"
#endif

namespace Cobbleton::Cheats {

#ifdef COBBLETON_DEBUG_COMMANDS

void DebugConsoleMainInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // A console that is already bound is kept, so installing this does not put a second one beside
    // it.
    c.Bind<Kestrel::Console::DebugConsole>().AsSingle().IfNotBound();
    // All commands share one interface, so the bindings add up to a list instead of replacing each
    // other. A new boot command needs its own line here.
    c.Bind<IDebugCommand>().To<ActivateEnemySpawnCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<ActivateQuestCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<AddEquipCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<AddInhabitantHomeCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<AddResourceCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<ChangeAttackSpeedCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<ChangeMoveSpeedCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<CompleteQuestCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<CrashReportingCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<FPSCounterCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<GodModeCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<HapticCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<KillAllCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<LevelUpCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<LevelUpToCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<LoadLocationCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<LoadStateFromServerCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<OfflineModeCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<RemoveResourceCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<RespawnEnemiesCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<SaveStateToServerCommand>().AsSingle();
    c.Bind<IDebugCommand>().To<SetHealthCommand>().AsSingle();
    // The boot context binds no actions factory (the stages do): the command makes its own.
    c.Bind<IDebugCommand>()
        .FromMethod([](Kestrel::Di::InjectContext& context) -> std::shared_ptr<IDebugCommand> {
            Kestrel::Di::Container& container = context.Container();
            // A factory the container can already supply is preferred; the fallback is built only
            // when there is none. That fallback asks for the instantiator with Resolve, as
            // something it needs, but accepts a missing asset loader.
            auto actions = container.TryResolve<Ecs::Actions::ActionsFactory>();
            if (!actions) {
                actions = std::make_shared<Ecs::Actions::ActionsFactory>(container.Resolve<Kestrel::Di::Instantiator>(),
                                                                         container.TryResolve<Kestrel::IAssetLoader>());
            }
            // The models repository and the world may be absent at this point, so both are looked
            // up with TryResolve and the command is created either way.
            return std::make_shared<ShowComicsCommand>(container.TryResolve<App::IModelsRepository>(),
                                                       container.TryResolve<Ecs::ICobbleWorld>(), std::move(actions));
        })
        .AsSingle();
    // Binding the service under IInitializable and IDisposable as well lets the container start it
    // and shut it down. NonLazy matters because nothing here asks for the service, so it would
    // otherwise not be created on its own.
    c.BindInterfacesAndSelfTo<DebugCommandService, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>()
        .AsSingle()
        .NonLazy();
}

void DebugConsoleExplorationStageInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // A list would take the boot context's commands too (lists span the whole chain), and this
    // service would take them out of the console when the stage goes: it gets the stage's own.
    c.BindInterfacesAndSelfTo<DebugCommandService, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            // This is the container of the context being injected, so commands instantiated
            // through it can receive the stage's own model.
            Kestrel::Di::Container& container = context.Container();
            // The console is not bound in this installer; it comes from the boot context, where
            // the main installer binds it. A new tile command has to be added to the vector below,
            // since an IDebugCommand binding would not reach this service.
            return std::make_shared<DebugCommandService>(
                container.TryResolve<Kestrel::Console::DebugConsole>(),
                std::vector<std::shared_ptr<IDebugCommand>>{container.Instantiate<OpenAllTilesCommand>(),
                                                            container.Instantiate<OpenCurrentTileCommand>(),
                                                            container.Instantiate<OpenTileUntilCommand>()});
        })
        .AsSingle()
        .NonLazy();
}

#else

// Empty definitions keep both classes linkable, so code that installs them needs no conditional of
// its own.
void DebugConsoleMainInstaller::InstallBindings(Kestrel::Di::Container&) {}
void DebugConsoleExplorationStageInstaller::InstallBindings(Kestrel::Di::Container&) {}

#endif

}  // namespace Cobbleton::Cheats
