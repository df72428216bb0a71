/*
 * Fills one dependency injection container with what a stage supplies, installs the unit bindings
 * on top, and checks that unit services and systems can be built from it. The inert classes at the
 * top answer with null, zero, false or an already completed task, so construction needs no real
 * assets, saved player, location log or camera. The supplied bindings come first, then
 * UnitFactoriesInstaller, then the resolves. Nothing here runs a frame, so the test proves the
 * constructor dependencies and not the behaviour of the systems.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/errors/IErrorHandler.h"
#include "app/interfaces/ILogger.h"
#include "app/models/ModelsRepository.h"
#include "camera/IGameCameraController.h"
#include "core/assets/IAssetLoader.h"
#include "fx/IVFXPlayer.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "input/controls/ControlsMap.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "quests/InertQuests.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/TileViewFinder.h"
#include "stages/entries/StagePointFinder.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimationSystems.h"
#include "units/collision/CollisionSystems.h"
#include "units/fsm/FiniteStateMachineSystems.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/InteractionSystems.h"
#include "units/interaction/PerformSystems.h"
#include "units/movement/MovementSystems.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerFactory.h"
#include "units/player/PlayerSerializationSystems.h"
#include "units/player/PlayerSpawnSystems.h"
#include "units/player/PlayerTeleportSystems.h"
#include "units/player/UnitFactoriesInstaller.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Units {
namespace {

// Completes each load at once with an empty std::any. A caller that awaits it goes on without
// waiting, but finds no content of any type inside.
class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        return Kestrel::Task<std::any>::FromResult(std::any());
    }
};
// Stands for a player with no saved state: the state and both stage entries are null, and writes
// are dropped, so SetCurrentStageEntry does not change what GetCurrentStageEntry returns.
class NoPlayerState final : public IPlayerStateRepository {
public:
    std::shared_ptr<PlayerUnitState> GetPlayerUnitState() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry>) override {}
    float GetCurrentStageGameTimeDuration() override { return 0; }
    void Save() override {}
};
class NoLocations final : public App::ILocationLogger {
public:
    void OnPlayerSpawn() override {}
    void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>&,
                        const Kestrel::Ecs::Entity&, int) override {}
    void OnTileBuildingZoneShown(std::string_view) override {}
};
class NoCamera final : public Camera::IGameCameraController {
public:
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return false; }
    float ZoomOutPercent() const override { return 0; }
    void ToggleZoom() override {}
    void SetTarget(Kestrel::Engine::Transform&) override {}
    void ToggleTrack(bool) override {}
    // Returns a finished task, so code awaiting the camera move is not held up; the result is
    // false.
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        return Kestrel::Task<bool>::FromResult(false);
    }
};

// What the stage's container offers the unit services and systems, and the installer of their own.
TEST(UnitInstallersTest, EveryUnitServiceAndSystemResolvesFromTheStagesServices) {
    // Declared first and so destroyed last, after the container and the world that use its
    // runtime.
    Kestrel::Testing::EngineHarness engine;
    auto world = Testing::MakeWorld();
    Kestrel::CancellationTokenSource session;
    auto c = Kestrel::Di::Container::Create();
    c->SetObjectModel(engine.runtime.GetObjectModel());
    // Two bindings of one type are told apart by their ids. Both tokens come from the same source
    // here, so cancelling the session would also cancel the stage.
    c->Bind<Kestrel::CancellationToken>()
        .WithId(Kestrel::CancellationTokenIds::Session)
        .FromInstance(session.Token());
    c->Bind<Kestrel::CancellationToken>()
        .WithId(Kestrel::CancellationTokenIds::Stage)
        .FromInstance(session.Token());
    // The wrapper shares the world created above, which is the one disposed at the end of the
    // test.
    c->Bind<Ecs::ICobbleWorld>().FromInstance(std::make_shared<Ecs::CobbleWorld>(world));
    c->Bind<Stages::CurrentStageProvider>().AsSingle();
    c->Bind<Stages::StagePointFinder>().AsSingle();
    c->Bind<UnitSettings>().FromInstance(std::make_shared<UnitSettings>());
    c->Bind<Kestrel::IAssetLoader>().To<NoAssets>().AsSingle();
    c->Bind<Ecs::Database::IRuntimeDatabase>().To<Ecs::Database::MemoryRuntimeDatabase>().AsSingle();
    c->Bind<App::IModelsRepository>().To<App::ModelsRepository>().AsSingle();
    // The saved tools and equipment load their templates through it.
    c->Bind<Items::ItemTemplateLoader>().AsSingle();
    c->Bind<IPlayerStateRepository>().To<NoPlayerState>().AsSingle();
    c->Bind<App::ILocationLogger>().To<NoLocations>().AsSingle();
    c->Bind<App::ILogger>().To<Testing::QuietGameLogger>().AsSingle();
    c->Bind<Analytics::IAnalyticEventsSender>().To<Testing::QuietAnalyticEventsSender>().AsSingle();
    c->Bind<Camera::IGameCameraController>().To<NoCamera>().AsSingle();
    c->Bind<Kestrel::Input::ControlsMap>().AsSingle();
    c->Bind<Quest::QuestEventHandler>().To<Quest::InertQuestEventHandler>().AsSingle();
    c->Bind<Utils::PathCalculateUtility>().AsSingle();
    // The suffix makes the bound value a float; 1 or 1.0 would be an int or a double, which are
    // other types to a container that looks bindings up by type. The id has to match the string
    // the consumer asks for.
    c->BindInstance(1.0f).WithId("TimeToUpdateSpawnPoint");
    c->Install<UnitFactoriesInstaller>();

    // These three types are not bound above, so resolving them shows that the installer binds them
    // along with what they depend on.
    EXPECT_NE(c->Resolve<PlayerFactory>(), nullptr);
    EXPECT_NE(c->Resolve<PlayerUnitStateLoader>(), nullptr);
    EXPECT_NE(c->Resolve<PlayerUnitDisposer>(), nullptr);
    // From here on Instantiate is used: the container builds the system and fills its
    // dependencies, and the system type itself needs no binding. A system that gains a new
    // dependency needs that dependency bound above or by the installer.
    EXPECT_NE(c->Instantiate<PlayerLoadingSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PlayerSpawnSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<GameCameraInitialTargetSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PlayerJoystickMovementSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<CurrentTileSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PlayerTeleportSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<UnitAttackAnimationSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<FiniteStateMachineInitializer>(), nullptr);
    EXPECT_NE(c->Instantiate<FiniteStateMachineSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<InteractionProcessSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PerformPreparationSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PerformAnimationSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PlayerSerializationSystem>(), nullptr);
    EXPECT_NE(c->Instantiate<PlayerStagePositionSystem>(), nullptr);
    // The container goes first, while the world that its services were given is still undisposed.
    c->Teardown();
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
