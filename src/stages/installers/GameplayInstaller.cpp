/*
 * Registers the services that outlast a single stage, then spreads the stage code over nested
 * containers: s under c, and both t and l under s. A command requested from the scene container is
 * forwarded to s, where it is built and can reach the loader that l exposes. The loader and the
 * scene share the one token source held in t. The containers must be made in the order s, t, l, as
 * each needs its parent and l also reads from t. Two scene fields may stay empty, and their
 * replacements are read only when the service is created.
 */
#include "stages/installers/GameplayInstaller.h"

#include "app/ISceneLoader.h"
#include "app/models/IModelsRepository.h"
#include "content/comics/ComicsAwaiter.h"
#include "core/assets/DataAssetFields.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/storage/IDataStorage.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/di/Container.h"
#include "quests/trackers/ProgressTrackerFactory.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageLoader.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTokenSource.h"
#include "stages/commands/StageCommands.h"
#include "stages/entries/StagePointFinder.h"
#include "stages/game/GameStateService.h"
#include "stages/loaders/EntityConvertersInstaller.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "units/player/PlayerStateService.h"
#include "units/player/PlayerUnitData.h"
#include "units/player/PlayerUnitDataConverter.h"
#include "units/player/PlayerUnitStateRepository.h"
#include "world/CobbleWorld.h"
#include "world/CobbleWorldInstaller.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Di::Container;
using Kestrel::Di::InjectContext;

// The scene container's factory of a command: creates it through the matching factory of S, so
// that the command is built in S.
template <class TFactory, class... TParams>
void BindFactoryThrough(Container& c, const std::shared_ptr<Container>& s) {
    // The lambda holds s weakly, so a factory bound in c does not keep s alive; s has to exist
    // whenever Create is called.
    c.BindFactory<TFactory>().FromMethod(
        [weakS = std::weak_ptr<Container>(s)](Container&, TParams... params) {
            // The resolve must find the factory that InstallStageCommands bound in s, as the one
            // in c is this forwarder itself. Parameters arrive by value and are moved on, so an
            // entry passes through without a further copy here.
            return weakS.lock()->Resolve<TFactory>()->Create(std::move(params)...);
        });
}

}  // namespace

// Each string is tied to its member by hand, so renaming a member does not rename the field.
void GameplayInstaller::DeclareFields(Kestrel::Engine::FieldList<GameplayInstaller>& fields) {
    fields.Add("playerUnitState", &GameplayInstaller::playerUnitState)
        .Add("timeToUpdateSpawnPoint", &GameplayInstaller::timeToUpdateSpawnPoint)
        .Add("stageRedirectionSettings", &GameplayInstaller::stageRedirectionSettings)
        .Add("startStageId", &GameplayInstaller::startStageId);
}

namespace {

constexpr std::string_view PackPlayerUnitStateKey = "UNIT_PLAYER_STATE";

// A scene read before the data models cannot name the initial state (its links name models): the
// pack's own, read when the repository is first needed, once the models are loaded.
std::shared_ptr<Units::PlayerUnitDataState> PackPlayerUnitState() {
    // The cast gives null both for absent editor data and for data that cannot load settings, so
    // one check covers the two cases.
    auto* source = dynamic_cast<Kestrel::IDataAssetSource*>(Kestrel::Engine::CurrentAssets().EditorData());
    if (source == nullptr) {
        return nullptr;
    }
    // A missing asset or one of another type also ends as null, so the result can be empty even
    // when a source exists.
    return std::dynamic_pointer_cast<Units::PlayerUnitDataState>(source->LoadSettings(PackPlayerUnitStateKey));
}

}  // namespace

void GameplayInstaller::InstallBindings(Container& c) {
    // The lambda runs at resolve time, so it takes its own copy of startStageId and does not
    // depend on the installer's field.
    c.Bind<Units::IPlayerStateService>()
        .FromMethod([startStageId = startStageId](InjectContext& context) {
            return std::make_shared<Units::PlayerStateService>(
                context.Resolve<Units::IPlayerStateRepository>(), startStageId);
        })
        .AsSingle();
    c.BindInterfacesAndSelfTo<GameStateService, IGameStateService>().AsSingle();
    c.Bind<IWorldObjectRegistry>().To<WorldObjectRegistry>().AsSingle();
    c.Bind<Ecs::Database::IRuntimeDatabase>().To<Ecs::Database::MemoryRuntimeDatabase>().AsSingle();
    c.Bind<IStageStateRepository>().To<StageStateRepository>().AsSingle();
    // The repository gets a container of its own so that the entity converters installed there
    // stay out of the scene container; only the repository is handed out.
    c.Bind<Units::IPlayerStateRepository>()
        .FromSubContainerResolve()
        .ByMethod([playerUnitState = playerUnitState](Container& sub) {
            sub.Install<EntityConvertersInstaller>();
            sub.Bind<Units::IPlayerStateRepository>()
                .FromMethod([playerUnitState](InjectContext& context) {
                    auto storage = context.Resolve<Kestrel::IDataStorage>();
                    auto converter = context.Resolve<Units::PlayerUnitDataConverter>();
                    // A state set in the scene wins. Otherwise the function itself is passed, not
                    // its result: calling PackPlayerUnitState here would read the pack at once
                    // instead of on first need.
                    if (playerUnitState) {
                        return std::make_shared<Units::PlayerUnitStateRepository>(storage, playerUnitState,
                                                                                  converter);
                    }
                    return std::make_shared<Units::PlayerUnitStateRepository>(
                        storage, Units::PlayerUnitStateRepository::InitialStateSource(&PackPlayerUnitState),
                        converter);
                })
                .AsSingle();
        })
        .AsSingle();
    c.Bind<CurrentStageProvider>().AsSingle();
    c.BindInterfacesAndSelfTo<StagePointFinder, Kestrel::Di::IInitializable>().AsSingle();

    const std::shared_ptr<Container> s = c.CreateSubContainerWithKernel();
    const std::shared_ptr<Container> t = s->CreateSubContainer();
    // This is the single StageTokenSource. The loader gets the concrete class through l, the scene
    // only IStageTokenProvider, and both reach this object.
    t->BindInterfacesAndSelfTo<StageTokenSource, IStageTokenProvider>().AsSingle();
    t->Bind<Kestrel::CancellationToken>().FromMethod(
        [](InjectContext& context) { return context.Resolve<StageTokenSource>()->Token(); });
    InstallStageLoader(*s, t);
    InstallStageCommands(*s);
    // The types after each factory are the parameters of its Create: one StageEntry here, none for
    // unloading. A command added to InstallStageCommands needs a forwarder in this list before the
    // scene can create it.
    BindFactoryThrough<LoadStageCommand::Factory, StageEntry>(c, s);
    BindFactoryThrough<ReadyStageCommand::Factory, StageEntry>(c, s);
    BindFactoryThrough<UnloadStageCommand::Factory>(c, s);
    BindFactoryThrough<LoadPreviousStageCommand::Factory>(c, s);
    BindFactoryThrough<TransitionStageCommand::Factory, StageEntry, std::shared_ptr<Content::ComicsAwaiter>>(
        c, s);
    c.Bind<IStageTokenProvider>().FromSubContainerResolve(t).AsSingle();
    // Transient to match the uncached binding in t. With a cached token, the second stage would
    // receive the first stage's token, already cancelled by that stage's unload.
    c.Bind<Kestrel::CancellationToken>()
        .WithId(Kestrel::CancellationTokenIds::Stage)
        .FromSubContainerResolve(t)
        .AsTransient();

    c.BindInterfacesTo<Ecs::CobbleWorld>()
        .FromSubContainerResolve()
        .ByInstaller<Ecs::CobbleWorldInstaller>()
        .AsSingle();
    c.BindInterfacesTo<Quest::Trackers::ProgressTrackerFactory>().AsSingle();
    c.Bind<Utils::PathCalculateUtility>().AsSingle();
    // A bare float says nothing about its meaning, so it is bound under an id and has to be
    // requested with that id.
    c.BindInstance(timeToUpdateSpawnPoint).WithId(TimeToUpdateSpawnPointId);
    // Exactly one branch binds StageRedirectionSettings, so the type has one source whether or not
    // the scene names it.
    if (stageRedirectionSettings) {
        c.BindInstance(stageRedirectionSettings);
    } else {
        // A scene read before the content cannot name editor data: the pack's settings then.
        c.Bind<StageRedirectionSettings>()
            .FromMethod([](InjectContext& context) {
                return context.Resolve<App::IModelsRepository>()->GetSettings<StageRedirectionSettings>();
            })
            .AsSingle();
    }
}

// Puts the loader in a child of s and exposes only IStageLoader to s. The token source is taken
// from t, so the loader works on the same source that the scene's tokens come from.
void GameplayInstaller::InstallStageLoader(Container& s, const std::shared_ptr<Container>& t) {
    const std::shared_ptr<Container> l = s.CreateSubContainerWithKernel();
    l->Bind<StageTokenSource>().FromSubContainerResolve(t).AsSingle();
    l->Bind<IStageLoader>().To<StageLoader>().AsSingle();
    s.Bind<IStageLoader>().FromSubContainerResolve(l).AsSingle();
}

// These bindings belong in s, not c: the forwarders look up the same factory types here, and
// commands made here resolve their dependencies from s.
void GameplayInstaller::InstallStageCommands(Container& s) {
    s.BindFactory<LoadStageCommand::Factory>();
    s.BindFactory<ReadyStageCommand::Factory>();
    s.BindFactory<UnloadStageCommand::Factory>();
    s.BindFactory<LoadPreviousStageCommand::Factory>();
    s.BindFactory<TransitionStageCommand::Factory>();
}

}  // namespace Cobbleton::Stages
