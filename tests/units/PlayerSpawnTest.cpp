/*
 * Runs the player's loading, spawning and first camera targeting inside a live world and checks
 * the entities, components and recorded calls that result. The fixture registers one player model
 * and two templates, then wires the loader, the factory and three systems to shared fakes; Start
 * puts those systems into one stage group. From there a test either steps frames with Update and
 * EndFrame, or skips the systems and calls the factory with creation data and a loaded template
 * entity. State passes between the systems as components on a team entity, and load failures end
 * up in a recording error handler. The group must leave before its world is disposed, which
 * DropWorld sees to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/errors/IErrorHandler.h"
#include "app/interfaces/ILogger.h"
#include "app/models/ModelsRepository.h"
#include "camera/IGameCameraController.h"
#include "items/components/InventoryModel.h"
#include "items/components/ToolComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "combat/turrets/TurretSeat.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "stages/CurrentStageProvider.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/entries/StagePoint.h"
#include "stages/entries/StagePointFinder.h"
#include "support/EngineHarness.h"
#include "units/Registration.h"
#include "units/canvas/UnitCanvasView.h"
#include "world/common/TransformComponent.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/TeleportUnitRequest.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerFactory.h"
#include "units/player/PlayerRegistration.h"
#include "units/player/PlayerSpawnSystems.h"
#include "units/player/PlayerUnitData.h"
#include "units/records/PlayerUnitState.h"
#include "world/CobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/WorldTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The refs join the parts: id 1 is the root, used as unit transform and capsule, and id 2 is the
// child that serves as both canvas point and backpack. The factory test depends on the numbers
// here: capsule radius 0.4 plus area radius 1 gives 1.4, and the cooldown 0.5 reaches the item
// carrier.
constexpr const char* PlayerTemplate = R"({"root": {"id": 1, "name": "Player", "components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}},
    {"type": "UnitProvider", "fields": {"unitTransform": {"ref": 1},
        "unitAgent": {"capsuleCollider": {"ref": 1}}, "canvasPoint": {"ref": 2}}},
    {"type": "PlayerUnitProvider", "fields": {"backpack": {"ref": 2}, "carryItemCooldown": 0.5}},
    {"type": "CollisionDetectorProvider", "fields": {"collisionAreas": [
        {"detection": "RestrictedBox", "radius": 1, "layerMask": -1, "angle": 180}]}}],
    "children": [{"id": 2, "name": "Backpack"}]}})";

// Answers every template load at once from the test's templates.
class ImmediateAssetLoader final : public Kestrel::IAssetLoader {
public:
    // Keeps a plain pointer, so the harness has to outlive the loader. The fixture ensures this by
    // declaring the harness before it.
    explicit ImmediateAssetLoader(Kestrel::Testing::EngineHarness& harness) : harness(&harness) {}
    int loads = 0;

protected:
    // Returns a task that is already finished, so a load can complete within the update that
    // starts it. The guid is the name under which the fixture loaded the template text,
    // "Units/Player".
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        ++loads;
        auto& root = harness->runtime.GetTemplates().Load(guid).Root();
        // A std::any gives its content back only under the exact stored type, so the root is cast
        // to a shared_ptr of GameObject before it is wrapped.
        return Kestrel::Task<std::any>::FromResult(
            std::any(std::static_pointer_cast<GameObject>(root.shared_from_this())));
    }

private:
    Kestrel::Testing::EngineHarness* harness;
};

// A save held in memory. Tests change the model and level of the shared unit before a load, and
// read the save counter to prove that a failure wrote nothing.
class FakePlayerState final : public IPlayerStateRepository {
public:
    std::shared_ptr<PlayerUnitState> unit = std::make_shared<PlayerUnitState>();
    // Point1 differs from Default on purpose: with both points in the stage, a camera or teleport
    // that fell back to Default would be noticed.
    std::shared_ptr<Stages::StageEntry> entry =
        std::make_shared<Stages::StageEntry>("LOC_1", Stages::EntryPoint::Point1);
    int saves = 0;

    std::shared_ptr<PlayerUnitState> GetPlayerUnitState() override { return unit; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return entry; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> e) override { entry = std::move(e); }
    float GetCurrentStageGameTimeDuration() override { return 0; }
    void Save() override { ++saves; }
};

// Turns each exception into text as it arrives, so tests can count failures and look for a cause
// such as "UNIT_NOPE" in the message.
class RecordingErrors final : public App::IErrorHandler {
public:
    std::vector<std::string> failures;
    void HandleError(std::exception_ptr failure) override {
        failures.push_back(Kestrel::Engine::DescribeException(failure));
    }
};

class RecordingLocationLogger final : public App::ILocationLogger {
public:
    int spawns = 0;
    void OnPlayerSpawn() override { ++spawns; }
    void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>&, const Entity&,
                        int) override {}
    void OnTileBuildingZoneShown(std::string_view) override {}
};

// Stores the targets in call order. The last entry tells where the camera looks, and an unchanged
// size tells that nobody moved it; the pointers are compared by address.
class RecordingCamera final : public Camera::IGameCameraController {
public:
    std::vector<Kestrel::Engine::Transform*> targets;
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return false; }
    float ZoomOutPercent() const override { return 0; }
    void ToggleZoom() override {}
    void SetTarget(Kestrel::Engine::Transform& target) override { targets.push_back(&target); }
    void ToggleTrack(bool) override {}
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        return Kestrel::Task<bool>::FromResult(false);
    }
};

// Tools of the kind their id names ("Mine-1"); equipment of the template given.
class FakeToolFactory final : public Items::ToolFactory {
public:
    Entity Create(Kestrel::Ecs::World& world, const Items::ToolCreationData& data) override {
        const Entity tool = world.CreateEntity();
        // The prefix decides the kind: "Mine-1" and "Mine-2" both become Mine, and an id with any
        // other start becomes Chop. Two tools of one kind are therefore possible, which the
        // equipment test uses.
        world.GetStash<Items::ToolComponent>().Set(
            tool,
            {data.id.starts_with("Mine") ? Items::ToolPerformType::Mine : Items::ToolPerformType::Chop});
        return tool;
    }
};
class FakeEquipmentFactory final : public Items::EquipmentFactory {
public:
    Entity Create(Kestrel::Ecs::World& world, const Items::EquipmentCreationData&) override {
        // A bare entity is enough, since the tests compare equipment by identity and by whether it
        // is still alive.
        return world.CreateEntity();
    }
};

// The members are built in declaration order before the constructor body runs, so the factory,
// loader and systems already hold settings, models, state and stages when the body fills them.
// This works because they share the objects through pointers; replacing one of those pointers in
// the body would leave the systems with the old object.
class PlayerSpawnTest : public ::testing::Test {
protected:
    PlayerSpawnTest() {
        // Registration comes before the templates are loaded, because their text names component
        // types such as PlayerUnitProvider.
        RegisterComponents();
        RegisterPlayerComponents();
        container->SetObjectModel(harness.runtime.GetObjectModel());
        auto& canvasRoot =
            harness.runtime.GetTemplates()
                .LoadFromText("Ui/UnitCanvas", R"({"root": {"name": "UnitCanvas", "components": [
            {"type": "RectTransform"}, {"type": "UnitCanvasView"}]}})",
                              "templates/Ui/UnitCanvas.json")
                .Root();
        // The shared pointer taken from the component is cast down to UnitCanvasView, the type the
        // settings hold. The factory reads these settings later, so the template must be in place
        // before the first unit is created.
        settings->unitCanvasTemplate = std::dynamic_pointer_cast<UnitCanvasView>(
            canvasRoot.GetComponent<UnitCanvasView>()->shared_from_this());
        harness.runtime.GetTemplates().LoadFromText("Units/Player", PlayerTemplate,
                                                    "templates/Units/Player.json");

        model->SetName("UNIT_PLAYER_NEW");
        model->unitPrefab = {"Units/Player"};
        // Two levels make 0 and 1 the valid indexes and 2 the first one past the end. Their health
        // differs, 50 against 80, so a unit built from the wrong level shows up.
        model->levels.resize(2);
        model->levels[0].stats.health = 50;
        model->levels[0].stats.movementSpeed = 4;
        model->levels[0].idleHealthRegen = 1.5f;
        model->levels[1].stats.health = 80;
        models->AddModel(model);
        state->unit->id = "player";
        state->unit->model = "UNIT_PLAYER_NEW";
        // The saved level 1 picks the second entry, hence the 80 health expected after a spawn.
        state->unit->level = 1;
        stages->SetStage("LOC_1");
    }
    // The world goes first and the container after it. The members follow in reverse order of
    // declaration, which leaves the harness until last.
    ~PlayerSpawnTest() override {
        DropWorld();
        container->Teardown();
    }
    // The group's systems hold the world through the point finder: take the group out first.
    void DropWorld() {
        // The group is null when a test did not call Start or has already removed the group
        // itself, so the removal is skipped then while the world is still disposed.
        if (group) {
            cobble->RemoveSystems(group);
            group.reset();
        }
        world->Dispose();
    }

    // Adds the systems in the order load, spawn, camera, so a state loaded at once can be spawned
    // in the same update. A second Start in one test needs DropWorld before it, or the old group
    // would stay in its world while the pointer is overwritten.
    void Start() {
        group = Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                    .Update(loading)
                    .Update(spawn)
                    .Update(camera)
                    .Build();
        cobble->PushSystems(group);
        world->Update(0.02f);  // the group joins and its members awake
    }
    // The update phase alone, so the frame's one-frame components can be read.
    void Update() { world->Update(0.02f); }
    // Completes the frame that Update began. Read one-frame components such as UnitCreatedFrame
    // before calling this.
    void EndFrame() {
        world->LateUpdate(0.02f);
        world->CleanupUpdate(0.02f);
    }
    Entity StagePointAt(Stages::EntryPoint entry) {
        GameObject& object = GameObject::Create(std::string(Stages::ToString(entry)));
        const Entity point = world->CreateEntity();
        // The component points at the transform of a new object, and that address is what the
        // camera test compares with the recorded target.
        world->GetStash<Stages::StagePoint>().Set(point, {entry, {&object.GetTransform()}});
        return point;
    }
    // The flag sits on an entity of its own, apart from the team, and can be set before or after
    // Start.
    void MakeWorldReady() { world->GetStash<Ecs::WorldReadyFlag>().Set(world->CreateEntity(), {}); }
    // No test creates an entity with PlayerComponent, so this one comes from the running systems
    // and Start has to be called first.
    Entity Team() { return world->Filter().With<PlayerComponent>().Build().First(); }
    // Matches by control and not by unit type: the turret test gives ControlledByPlayer to a
    // turret as well, so it takes its unit from here before doing so.
    Kestrel::Ecs::Filter& Players() { return world->Filter().With<ControlledByPlayer>().Build(); }

    // Level 0 is the default and leads to 50 health and 1.5 idle regeneration. The optional parts
    // stay as the data type leaves them until a test fills them.
    std::shared_ptr<PlayerUnitCreationData> Data(Entity templateEntity, int level = 0) {
        auto data = std::make_shared<PlayerUnitCreationData>(templateEntity);
        data->id = "player";
        data->level = level;
        return data;
    }
    // The template entity of the player's model, loaded through the real loader.
    Entity LoadTemplate() {
        // The result can be taken straight away because the fake asset loader finishes its task at
        // once. The model comes from the shared save, so changing the save first would change what
        // is loaded.
        auto task = loader->LoadAsync(*world, *state->unit, {});
        return task.Result()->Template();
    }

    // Declared first so that it is built before and destroyed after the members that depend on it.
    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    // Wraps this particular world. A test that makes a new world must also rebuild this wrapper
    // and the camera's point finder, which holds it.
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<UnitSettings> settings = std::make_shared<UnitSettings>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<PlayerUnitDataModel> model = std::make_shared<PlayerUnitDataModel>();
    std::shared_ptr<FakePlayerState> state = std::make_shared<FakePlayerState>();
    std::shared_ptr<ImmediateAssetLoader> assets = std::make_shared<ImmediateAssetLoader>(harness);
    std::shared_ptr<PlayerUnitStateLoader> loader = std::make_shared<PlayerUnitStateLoader>(
        assets, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), models,
        std::make_shared<Items::ToolStateLoader>(), std::make_shared<Items::EquipmentStateLoader>(nullptr, nullptr));
    std::shared_ptr<PlayerFactory> factory = std::make_shared<PlayerFactory>(
        std::make_shared<UnitFactory>(container->Resolve<Kestrel::Di::Instantiator>(), settings),
        container->Resolve<Kestrel::Di::Instantiator>(), settings, std::make_shared<Items::InventoryModel>(),
        std::make_shared<FakeToolFactory>(), std::make_shared<FakeEquipmentFactory>(), nullptr);
    std::shared_ptr<RecordingErrors> errors = std::make_shared<RecordingErrors>();
    std::shared_ptr<RecordingLocationLogger> log = std::make_shared<RecordingLocationLogger>();
    std::shared_ptr<RecordingCamera> cameraController = std::make_shared<RecordingCamera>();
    std::shared_ptr<Stages::CurrentStageProvider> stages = std::make_shared<Stages::CurrentStageProvider>();
    // Shares its loader with LoadTemplate, and its error handler with the spawn system, so
    // failures from both end up in one list.
    std::shared_ptr<PlayerLoadingSystem> loading =
        std::make_shared<PlayerLoadingSystem>(state, loader, Kestrel::CancellationToken{}, errors);
    std::shared_ptr<PlayerSpawnSystem> spawn = std::make_shared<PlayerSpawnSystem>(
        factory, std::make_shared<PlayerUnitDisposer>(std::make_shared<UnitDisposer>()), log, errors);
    std::shared_ptr<GameCameraInitialTargetSystem> camera = std::make_shared<GameCameraInitialTargetSystem>(
        cameraController, std::make_shared<Stages::StagePointFinder>(cobble, stages));
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
};

TEST_F(PlayerSpawnTest, NothingSpawnsBeforeTheWorldIsReadyWhileTheCameraAlreadyTargetsTheArrivalPoint) {
    // A decoy: the save names Point1, so the camera has to pass over this point.
    StagePointAt(Stages::EntryPoint::Default);
    const Entity arrival = StagePointAt(Stages::EntryPoint::Point1);
    Start();
    Update();
    EndFrame();
    Update();
    const Entity team = Team();
    // The load has finished, but its result waits on the team entity: without the ready flag the
    // spawn system leaves it there and no unit appears.
    EXPECT_TRUE(world->GetStash<LoadedPlayerUnitState>().Has(team));
    EXPECT_FALSE(world->GetStash<Stages::IsLoadingFlag>().Has(team));
    EXPECT_TRUE(Players().IsEmpty());
    ASSERT_FALSE(cameraController->targets.empty());
    EXPECT_EQ(cameraController->targets.back(),
              world->GetStash<Stages::StagePoint>().Get(arrival).point.Get());
    EndFrame();

    // The state is already loaded, so a single update after this is enough to spawn the unit.
    MakeWorldReady();
    Update();
    ASSERT_EQ(Players().Count(), 1u);
    const Entity unit = Players().First();
    // The request exists in the spawning frame and is read before EndFrame. Its destination is the
    // saved stage entry, LOC_1 at Point1.
    EXPECT_EQ(world->GetStash<TeleportUnitRequest>().Get(unit).destination,
              Stages::StageEntry("LOC_1", Stages::EntryPoint::Point1));
    EXPECT_FALSE(world->GetStash<UnitCreatedFrame>().Get(unit).isRespawn);
    // Both components are used up by the spawn. If they stayed, the next update could create a
    // second unit from the same state.
    EXPECT_FALSE(world->GetStash<LoadedPlayerUnitState>().Has(team));
    EXPECT_FALSE(world->GetStash<ReadyToCreateFlag>().Has(team));
    EXPECT_EQ(log->spawns, 1);
    EXPECT_EQ(world->GetStash<PlayerUnitStateComponent>().Get(unit).level, 1);
    EXPECT_EQ(world->GetStash<Combat::HealthComponent>().Get(unit).maxHealth, 80)
        << "the saved level's stats";
    EndFrame();

    // A respawn after a death: the camera stays, the unit knows it is a respawn.
    const std::size_t targets = cameraController->targets.size();
    // The respawn is set up by hand on the same team entity: the player has died, the state is to
    // be loaded again, and creation is allowed. The expected outcome is a unit created with
    // isRespawn set.
    world->GetStash<PlayerDiedFlag>().Set(team, {});
    world->GetStash<ShouldLoadPlayerUnitStateFlag>().Set(team, {});
    world->GetStash<ReadyToCreateFlag>().Set(team, {true});
    bool sawRespawn = false;
    // Allows two frames, so the test does not depend on load and spawn sharing an update, and
    // stops at the first respawn seen.
    for (int frame = 0; frame < 2 && !sawRespawn; ++frame) {
        Update();  // loads (here at once) and spawns
        for (const Entity player : Players()) {
            // The first unit's creation marker belonged to an earlier frame, so TryGet finds one
            // just on the new unit. The check has to precede EndFrame for the same reason.
            if (const auto* created = world->GetStash<UnitCreatedFrame>().TryGet(player)) {
                sawRespawn = created->isRespawn;
            }
        }
        EndFrame();
    }
    EXPECT_TRUE(sawRespawn);
    EXPECT_EQ(cameraController->targets.size(), targets);
    // The test marks the death but does not dispose the first unit, so the old and the new one are
    // both counted.
    EXPECT_EQ(Players().Count(), 2u);
    EXPECT_THAT(errors->failures, ::testing::IsEmpty());
}

// Runs two failing loads, each in a fresh world. The save, the loader and the recorders are shared
// between the cases, so whatever one case changes must be set again for the next.
TEST_F(PlayerSpawnTest, AFailedLoadReachesTheErrorHandlerOnceWithoutRetryAndLeavesTheSaveAlone) {
    struct Case {
        const char* name;
        std::string model;
        int level;
        const char* cause;
    };
    // The first case names a model that was not added to the repository. The second takes a known
    // model at level 2, one past the valid indexes 0 and 1, so it tests the exact boundary.
    for (const Case& c : {Case{"unknown model", "UNIT_NOPE", 0, "UNIT_NOPE"},
                          Case{"level past the levels", "UNIT_PLAYER_NEW", 2, "level 2"}}) {
        errors->failures.clear();
        state->unit->model = c.model;
        state->unit->level = c.level;
        // The old group and world must go before the pointers are replaced. The wrapper and all
        // three systems are then built anew, so that none keeps state or a reference from the
        // previous case.
        DropWorld();
        world = Testing::MakeWorld();
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        loading = std::make_shared<PlayerLoadingSystem>(state, loader, Kestrel::CancellationToken{}, errors);
        spawn = std::make_shared<PlayerSpawnSystem>(
            factory, std::make_shared<PlayerUnitDisposer>(std::make_shared<UnitDisposer>()), log, errors);
        camera = std::make_shared<GameCameraInitialTargetSystem>(
            cameraController, std::make_shared<Stages::StagePointFinder>(cobble, stages));
        // The world is made ready so that a missing unit can be blamed on the failed load and not
        // on the spawn system still waiting.
        MakeWorldReady();
        Start();
        // Four frames beyond the update in Start give a retry the chance to happen; it would show
        // as a second failure.
        for (int i = 0; i < 4; ++i) {
            Update();
            EndFrame();
        }
        ASSERT_EQ(errors->failures.size(), 1u) << c.name;
        EXPECT_THAT(errors->failures[0], HasSubstr(c.cause)) << c.name;
        const Entity team = Team();
        EXPECT_FALSE(world->GetStash<Stages::IsLoadingFlag>().Has(team))
            << c.name << ": loading does not hang";
        // The load request has to be gone as well as the loading flag, since a request left behind
        // would ask for the same failing load again.
        EXPECT_FALSE(world->GetStash<ShouldLoadPlayerUnitStateFlag>().Has(team)) << c.name;
        EXPECT_TRUE(Players().IsEmpty()) << c.name;
        // Neither a save nor a changed model name is accepted: a load that fails must not replace
        // the player's stored unit with something else.
        EXPECT_EQ(state->saves, 0) << c.name;
        EXPECT_EQ(state->unit->model, c.model) << c.name;
    }
}

TEST_F(PlayerSpawnTest, TheFactoryBuildsThePlayersPartsFromTheCreationData) {
    const Entity templateEntity = LoadTemplate();
    const Entity team = world->CreateEntity();

    struct Case {
        std::optional<std::string> carry;
        std::optional<std::string> skin;
        bool requests;
    };
    Entity first;
    // A missing value and a blank one lead to the same result, no restore request; the tab and
    // space in the second case show that whitespace does not count as a skin. The last case
    // carries real ids and gets both requests.
    for (const Case& c : {Case{std::nullopt, std::nullopt, false}, Case{"", " \t", false},
                          Case{"crate-7", "SKIN_GOLD", true}}) {
        auto data = Data(templateEntity);
        data->carryItemUniqueId = c.carry;
        data->skinGuid = c.skin;
        const Entity unit = factory->Create(*world, *data, {}, Kestrel::Engine::Quaternion::Identity(), team);
        // Keeps the unit from the first case, the one without carry item or skin, for the checks
        // below.
        if (first.IsNull()) {
            first = unit;
        }
        EXPECT_EQ(world->GetStash<Items::RestoreCarryItemRequest>().Has(unit), c.requests);
        EXPECT_EQ(world->GetStash<RestoreSkinRequest>().Has(unit), c.requests);
        if (c.requests) {
            EXPECT_EQ(world->GetStash<RestoreSkinRequest>().Get(unit).skinGuid, "SKIN_GOLD");
        }
    }
    EXPECT_EQ(world->GetStash<PlayerUnitStateComponent>().Get(first).template_, templateEntity);
    // The template's area radius 1 is widened by the capsule radius 0.4, which gives 1.4.
    EXPECT_FLOAT_EQ(world->GetStash<CollisionDetector>().Get(first).CollisionAreas()[0].radius, 1.4f)
        << "the areas widen by the unit's radius";
    EXPECT_FLOAT_EQ(world->GetStash<Combat::HealthRegenerationComponent>().Get(first).idleRegeneration, 1.5f);
    EXPECT_FLOAT_EQ(world->GetStash<Items::ItemCarrier>().Get(first).cooldownDuration, 0.5f);
    EXPECT_TRUE(world->GetStash<Items::ItemStorageChangedFrame>().Has(first));
    EXPECT_TRUE(world->GetStash<PerformBlockFlag>().Has(first));
    EXPECT_TRUE(world->GetStash<PerformComponent>().Get(first).tool.IsNull())
        << "no saved tools, none in hand";
    // The player's own canvas shows no enemy colour, health bar or level right after creation.
    const UnitCanvasView* canvas = world->GetStash<UnitCanvasComponent>().Get(first).view.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->IsEnemyColor());
    EXPECT_FALSE(canvas->IsHealthBarActive());
    EXPECT_FALSE(canvas->IsLevelShown());

    // Level 5 lies well past the two levels of the model, so creation has to be refused.
    auto past = Data(templateEntity, 5);
    // Counted before the failing call, so the same count afterwards proves that the refused
    // creation left no object in the scene.
    const std::size_t roots = harness.runtime.GetSceneManager().GetActiveScene().RootCount();
    EXPECT_THROW(factory->Create(*world, *past, {}, Kestrel::Engine::Quaternion::Identity(), team),
                 Kestrel::InvalidOperationException);
    EXPECT_EQ(harness.runtime.GetSceneManager().GetActiveScene().RootCount(), roots);
}

TEST_F(PlayerSpawnTest, ToolsAndWornEquipmentComeBackWithTheSeenKindsAndEveryWornItemIsEquippedInTurn) {
    const Entity templateEntity = LoadTemplate();
    const Entity team = world->CreateEntity();

    auto data = Data(templateEntity);
    // Three tools of two kinds; the last value says whether a tool is worn. The later "Mine-2" is
    // not worn, so it must not take the hand from "Chop-1".
    data->toolStates = {
        {Entity{}, "Mine-1", 0, true}, {Entity{}, "Chop-1", 0, true}, {Entity{}, "Mine-2", 0, false}};
    data->pickedUpEquipmentIds = {"EQ_SWORD", "EQ_HELMET"};
    // Positions 0, 2 and 3 are worn and position 1 is not. The unworn cap is still created and
    // stored, which is why four items are expected.
    data->equipmentStates = {{Entity{}, "sword", 0, true},
                             {Entity{}, "cap", 0, false},
                             {Entity{}, "armor", 0, true},
                             {Entity{}, "helmet", 0, true}};
    const Entity unit = factory->Create(*world, *data, {}, Kestrel::Engine::Quaternion::Identity(), team);

    const PerformComponent& perform = world->GetStash<PerformComponent>().Get(unit);
    // The tools are keyed by kind, so "Mine-1" and "Mine-2" share one entry beside Chop: three
    // tools, two entries.
    ASSERT_EQ(perform.availableTools.size(), 2u);
    EXPECT_EQ(perform.tool, perform.availableTools.at(Items::ToolPerformType::Chop)) << "the last worn one";
    const UnitEquipmentComponent& equipment = world->GetStash<UnitEquipmentComponent>().Get(unit);
    ASSERT_EQ(equipment.equipmentStorage.size(), 4u);
    // The ids come back sorted, not in the order given, where the sword came first.
    EXPECT_THAT(equipment.previouslyAddedEquipmentIds, ElementsAre("EQ_HELMET", "EQ_SWORD"));

    // One request per frame, once the equipment system has taken the previous one.
    Start();
    std::vector<Entity> equipped;
    // The loop plays the part of the equipment system, which is not in this group: it takes the
    // request away so that the next can be issued. Three worn items need three requests; the two
    // further frames would reveal an extra one.
    for (int frame = 0; frame < 5; ++frame) {
        if (const EquipRequest* request = world->GetStash<EquipRequest>().TryGet(unit)) {
            EXPECT_EQ(request->type, RequestType::Auto);
            EXPECT_TRUE(request->isRestored);
            equipped.push_back(request->equipment);
            world->GetStash<EquipRequest>().Remove(unit);
        }
        Update();
        EndFrame();
    }
    // Compares order as well as content: storage order is kept and the cap at position 1 is left
    // out.
    EXPECT_THAT(equipped, ElementsAre(equipment.equipmentStorage[0], equipment.equipmentStorage[2],
                                      equipment.equipmentStorage[3]));

    // Seen kinds come back also when no equipment was saved.
    auto bare = Data(templateEntity);
    bare->pickedUpEquipmentIds = {"EQ_BOOTS"};
    const Entity other = factory->Create(*world, *bare, {}, Kestrel::Engine::Quaternion::Identity(), team);
    EXPECT_THAT(world->GetStash<UnitEquipmentComponent>().Get(other).previouslyAddedEquipmentIds,
                ElementsAre("EQ_BOOTS"));

    // The disposer takes the owned items with the unit.
    const std::vector<Entity> items = equipment.equipmentStorage;
    PlayerUnitDisposer(std::make_shared<UnitDisposer>()).Dispose(*world, unit);
    for (const Entity item : items) {
        EXPECT_FALSE(world->IsAlive(item));
    }
    EXPECT_FALSE(world->IsAlive(unit));
}

// Removes the stage group while a turret shares the player's control flag and canvas, and the
// unit's object hangs under the turret. The teardown must tell the two apart and dispose the unit
// alone.
TEST_F(PlayerSpawnTest, AnUnloadWhileThePlayerSitsInATurretLeavesTheTurretAndTheSharedCanvasAlone) {
    StagePointAt(Stages::EntryPoint::Default);
    Start();
    MakeWorldReady();
    for (int frame = 0; frame < 3; ++frame) {
        Update();
        EndFrame();
    }
    ASSERT_EQ(Players().Count(), 1u);
    const Entity unit = Players().First();
    // The manned turret: the player's, with a copy of the unit's canvas; the unit sits on its seat.
    GameObject& turretObject = GameObject::Create("Turret");
    const Entity turret = world->CreateEntity();
    // The same flag that marks the player's unit. TurretSeat on the next line is what sets the
    // turret apart from it.
    world->GetStash<ControlledByPlayer>().Set(turret, {});
    world->GetStash<Combat::TurretSeat>().Set(turret, {});
    world->GetStash<Ecs::Common::TransformComponent>().Set(turret, {&turretObject.GetTransform()});
    world->GetStash<UnitCanvasComponent>().Set(turret, world->GetStash<UnitCanvasComponent>().Get(unit));
    const Kestrel::Engine::Ref<UnitCanvasView> canvas = world->GetStash<UnitCanvasComponent>().Get(unit).view;
    ASSERT_NE(canvas.Get(), nullptr);
    // Makes the unit's object a child of the turret's, as when seated. The unit has to be detached
    // or destroyed by itself, without touching the parent.
    world->GetStash<Ecs::Common::TransformComponent>().Get(unit).SetParent(&turretObject.GetTransform(), true);
    // Applies the component changes, so that filters see the turret when the group is removed.
    world->Commit();

    cobble->RemoveSystems(group);
    // Cleared so that DropWorld does not remove the same group a second time.
    group.reset();
    const Kestrel::Engine::Ref<GameObject> held = &turretObject;
    // Object destruction can be pending until a frame runs, so the turret's survival and the empty
    // seat are checked after one.
    harness.RunFrame();
    EXPECT_FALSE(world->IsAlive(unit)) << "the player's unit goes";
    EXPECT_TRUE(world->IsAlive(turret)) << "the turret is left to the stage";
    ASSERT_NE(held.Get(), nullptr) << "the turret's object stays";
    EXPECT_FALSE(held->IsDestroyPending());
    EXPECT_EQ(held->GetTransform().ChildCount(), 0) << "the unit's object left the seat";
}

}  // namespace
}  // namespace Cobbleton::Units
