/*
 * Checks how a player entity's components end up in the saved unit record, and how a walk through
 * a stage turns into a stored arrival point. Both fixtures give their system an in-memory
 * repository, so a test reads the outcome straight from the record and from a save counter. The
 * first fixture builds a unit by hand, marks it dirty and needs a single update per pass. The
 * second builds a scanned ground and steps engine frames together with the system, because a path
 * search may still be running when the update that started it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/health/IsDeadFlag.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/components/ToolStateComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/nav/engine/NavScene.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"
#include "stages/entries/StagePoint.h"
#include "stages/records/StageEntry.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerSerializationSystems.h"
#include "units/player/PlayerSkin.h"
#include "units/records/PlayerUnitState.h"
#include "world/WorldTestSupport.h"
#include "world/common/UnitAgent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/database/IsDirtyFlag.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Stages::EntryPoint;

// Hands out the same shared objects on each call, so a test can seed or change the record between
// two runs and see the system's writes without loading anything.
class FakePlayerState final : public IPlayerStateRepository {
public:
    std::shared_ptr<PlayerUnitState> unit = std::make_shared<PlayerUnitState>();
    std::shared_ptr<Stages::StageEntry> entry = std::make_shared<Stages::StageEntry>("LOC_1", EntryPoint::Default);
    // Tells a changed record apart from a request to store it: serializing a unit leaves this at
    // 0, a new arrival point raises it to 1.
    int saves = 0;

    std::shared_ptr<PlayerUnitState> GetPlayerUnitState() override { return unit; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return entry; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    // The system may swap the whole object here, so tests read repository->entry afresh instead of
    // holding on to an entry.
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> e) override { entry = std::move(e); }
    float GetCurrentStageGameTimeDuration() override { return 0; }
    void Save() override { ++saves; }
};

class PlayerSerializationTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the repository already exists when the system
    // takes it, although only the world and the system are named here.
    PlayerSerializationTest() : world(Testing::MakeWorld()), system(repository) {
        system.SetWorld(world.get());
        system.OnAwake();
        player = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(player, {"uid-7", 3, {}});
        // Equipment() fetches this component with Get, so it has to be there before the first item
        // is added.
        world->GetStash<UnitEquipmentComponent>().Set(player, {});
    }
    // The body runs before any member is destroyed, so the world is disposed while the system, the
    // repository and the engine still exist.
    ~PlayerSerializationTest() override { world->Dispose(); }

    // The template is an entity of its own, and an item refers to it by that entity rather than by
    // its text id.
    Entity Template(const std::string& id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        return entity;
    }
    // The item id and the template id differ on purpose: "sword" gets the template "EQ_sword", and
    // the record must show the first as id and the second as model.
    Entity Equipment(const std::string& id, int level) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::EquipmentStateComponent>().Set(item, {id, level, Template("EQ_" + id)});
        world->GetStash<UnitEquipmentComponent>().Get(player).AddEquipment(item);
        return item;
    }
    // TryAdd gives the player a PerformComponent with the first tool. A test that never calls this
    // has a player without one, which is a case of its own below.
    Entity Tool(Items::ToolPerformType type, const std::string& id) {
        const Entity tool = world->CreateEntity();
        world->GetStash<Items::ToolStateComponent>().Set(tool, {id, 1, Template("TOOL_" + id)});
        world->GetStash<PerformComponent>().TryAdd(player).AddTool(type, tool);
        return tool;
    }
    // One full pass. The dirty flag is set anew each time because a written unit loses it, and a
    // second pass would otherwise have nothing to pick up.
    void Serialize() {
        world->GetStash<Ecs::Database::IsDirtyFlag>().Set(player, {});
        world->Commit();
        system.OnUpdate(0.02f);
        world->Commit();
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<FakePlayerState> repository = std::make_shared<FakePlayerState>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    PlayerSerializationSystem system;
    Entity player;
};

TEST_F(PlayerSerializationTest, WritesLevelEquipmentAndToolsInOrderAndWhatIsWornOrQueuedToBe) {
    const Entity sword = Equipment("sword", 2);
    const Entity cap = Equipment("cap", 0);
    const Entity armor = Equipment("armor", 1);
    const Entity helmet = Equipment("helmet", 0);
    auto& equipment = world->GetStash<UnitEquipmentComponent>().Get(player);
    // Filling the slot directly skips the equip steps, so only the slot itself can mark the sword
    // as worn.
    equipment.equipment[WearableSlot::Weapon] = sword;
    equipment.previouslyAddedEquipmentIds = {"EQ_cap", "EQ_sword"};
    // Restored worn items still waiting for their turn.
    world->GetStash<EquipRequest>().Set(player, {armor, RequestType::Auto, true});
    // The armor is the current request and the helmet waits in the list behind it. Neither sits in
    // a slot, yet both must be saved as worn, or they would be lost from the body on the next
    // load.
    world->GetStash<PendingEquipRequests>().Set(player, {{helmet}});
    world->GetStash<Items::IsNewEquipmentFlag>().Set(cap, {});
    const Entity pick = Tool(Items::ToolPerformType::Mine, "pick");
    const Entity axe = Tool(Items::ToolPerformType::Chop, "axe");
    // The tool in use decides which one is saved as worn: the axe is, the pick is not, though both
    // are written.
    world->GetStash<PerformComponent>().Get(player).tool = axe;
    (void)pick;

    Serialize();
    const PlayerUnitState& unit = *repository->unit;
    EXPECT_EQ(unit.id, "uid-7");
    EXPECT_EQ(unit.level, 3);
    struct Expected {
        const char* id;
        const char* model;
        int level;
        bool worn;
    };
    // The rows follow the order of the Equipment calls, so grouping by slot or by worn state would
    // fail. The cap is the one item that is merely owned.
    const Expected items[] = {
        {"sword", "EQ_sword", 2, true}, {"cap", "EQ_cap", 0, false}, {"armor", "EQ_armor", 1, true}, {"helmet", "EQ_helmet", 0, true}};
    // Stops the test on a wrong size, since the loop and the checks after it index up to 3.
    ASSERT_EQ(unit.equipment.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(items[i].id);
        EXPECT_EQ(unit.equipment[i].id, items[i].id);
        EXPECT_EQ(unit.equipment[i].model, items[i].model);
        EXPECT_EQ(unit.equipment[i].level, items[i].level);
        EXPECT_EQ(unit.equipment[i].worn, items[i].worn);
    }
    EXPECT_TRUE(unit.equipment[1].visual.isNew);
    EXPECT_EQ(unit.previouslyAddedEquipmentIds, (std::vector<std::string>{"EQ_cap", "EQ_sword"}));
    ASSERT_EQ(unit.tools.size(), 2u);
    EXPECT_EQ(unit.tools[0].id, "pick");
    EXPECT_EQ(unit.tools[0].model, "TOOL_pick");
    EXPECT_FALSE(unit.tools[0].worn);
    EXPECT_EQ(unit.tools[1].id, "axe");
    EXPECT_TRUE(unit.tools[1].worn);
    EXPECT_FALSE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(player));
    EXPECT_EQ(repository->saves, 0);  // the cached chunk only
}

TEST_F(PlayerSerializationTest, KeepsWhatTheUnitCannotTellYet) {
    repository->unit->tools = {Items::ToolState{"axe", "TOOL_axe", 0, true}};
    repository->unit->skinGuid = "skin-1";
    GameObject& model = GameObject::Create("Model");
    PlayerSkin& skin = model.AddComponent<PlayerSkin>();
    // No override has been set on this model, so it cannot name "skin-1" itself; only the pending
    // request does.
    world->GetStash<SkinWearerComponent>().Set(player, {Kestrel::Engine::Ref<PlayerSkin>(&skin)});
    world->GetStash<RestoreSkinRequest>().Set(player, {"skin-1"});
    // No perform component: the saved tools stay; a skin still being restored keeps its id.
    Serialize();
    EXPECT_EQ(repository->unit->tools.size(), 1u);
    EXPECT_EQ(repository->unit->skinGuid, "skin-1");

    world->GetStash<RestoreSkinRequest>().Remove(player);
    const PlayerSkin& other = GameObject::Create("Other").AddComponent<PlayerSkin>();
    // The second skin is a bare component without parts, as only its id matters here. With the
    // request gone, the id comes from the model.
    skin.SetOverrideSkin("skin-2", &other);
    Serialize();
    EXPECT_EQ(repository->unit->skinGuid, "skin-2");

    // A dead unit is skipped: a respawn reads the record.
    world->GetStash<Combat::IsDeadFlag>().Set(player, {});
    // The record holds 3 from the earlier passes, so a 9 there would show that the dead unit was
    // written after all.
    world->GetStash<PlayerUnitStateComponent>().Get(player).level = 9;
    Serialize();
    EXPECT_EQ(repository->unit->level, 3);
}

// A 20 x 20 ground with the player at the origin and arrival points east and west.
class PlayerStagePositionTest : public ::testing::Test, protected Kestrel::Nav::Testing::NavScene {
protected:
    // The order matters: the ground exists before the scan, the agent's components before the refs
    // to them, and the world and the points before the system wakes.
    void SetUp() override {
        Ground("Ground", -10, -10, 10, 10);
        auto& finder = GameObject::Create("Navigation").AddComponent<Kestrel::Nav::PathFinderComponent>();
        finder.Scan();
        // Completes the scan here, so no test has to step frames until paths can be searched.
        finder.Finder().FinishScan();
        world = Testing::MakeWorld();
        GameObject& object = GameObject::Create("Player");
        seeker = &object.AddComponent<Kestrel::Nav::PathSeekerComponent>();
        follower = &object.AddComponent<Kestrel::Nav::PathFollowerComponent>();
        follower->SetMaxSpeed(4);
        player = world->CreateEntity();
        Ecs::Common::UnitAgent agent;
        agent.settings.seeker = Kestrel::Engine::Ref<Kestrel::Nav::PathSeekerComponent>(seeker);
        agent.settings.aiPath = Kestrel::Engine::Ref<Kestrel::Nav::PathFollowerComponent>(follower);
        world->GetStash<Ecs::Common::UnitAgent>().Set(player, std::move(agent));
        // No time remains, so a check is due as soon as the player moves.
        world->GetStash<PlayerStageDataComponent>().Set(player, {0});
        // The points lie 8 units either side of the origin. At x = 7 the first is 1 unit away and
        // the second 15, so walking east must pick Point1.
        Point(EntryPoint::Point1, {8, 0, 0});
        Point(EntryPoint::Point2, {-8, 0, 0});
        // The 5 seconds are the pause between checks, the value the countdown returns to when one
        // starts.
        system = std::make_unique<PlayerStagePositionSystem>(repository, std::make_shared<Utils::PathCalculateUtility>(),
                                                             5.0f, cancellation.Token());
        system->SetWorld(world.get());
        system->OnAwake();
    }
    void TearDown() override {
        // Cancelling comes first, so searches still under way are told to stop before the world
        // they belong to is disposed.
        cancellation.Cancel();
        world->Dispose();
    }

    void Point(EntryPoint entry, Kestrel::Engine::Vector3 position) {
        GameObject& object = GameObject::Create("Point");
        object.GetTransform().SetPosition(position);
        const Entity entity = world->CreateEntity();
        world->GetStash<Stages::StagePoint>().Set(entity, {entry, Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform())});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
    }
    // Engine frames (the agent walks, the searches run) with one run of the system each.
    void Frames(int count, float deltaTime = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            // The engine steps its own frame here; deltaTime reaches the system alone. Frames(1,
            // 1000) therefore ages the countdown by 1000 seconds while the agent lives through one
            // frame.
            engine.RunFrame();
            world->Commit();
            system->OnUpdate(deltaTime);
        }
    }
    // Runs engine frames without the system, so the countdown stays put until the test steps it.
    // The agent needs some frames to get a path, hence the wait of up to 60. A failed ASSERT
    // leaves this helper only, not the calling test.
    void WalkTo(Kestrel::Engine::Vector3 destination) {
        follower->SetDestination(destination);
        for (int i = 0; i < 60 && !GetAgent().IsMoving(); ++i) {
            engine.RunFrame();
        }
        ASSERT_TRUE(GetAgent().IsMoving());
    }
    Ecs::Common::UnitAgent& GetAgent() { return world->GetStash<Ecs::Common::UnitAgent>().Get(player); }
    float Remain() { return world->GetStash<PlayerStageDataComponent>().Get(player).remainTime; }

    std::shared_ptr<FakePlayerState> repository = std::make_shared<FakePlayerState>();
    Kestrel::CancellationTokenSource cancellation;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::unique_ptr<PlayerStagePositionSystem> system;
    Kestrel::Nav::PathSeekerComponent* seeker = nullptr;
    Kestrel::Nav::PathFollowerComponent* follower = nullptr;
    Entity player;
};

TEST_F(PlayerStagePositionTest, StandingNeverChecksAndTheFirstStepAfterALongStandChecksAtOnce) {
    Frames(1, 1000.0f);
    Frames(30);
    EXPECT_EQ(repository->saves, 0);
    // The countdown keeps falling while the player stands: 0 - 1000 - 30/60 is about -1000.5.
    EXPECT_LT(Remain(), -999.0f);

    WalkTo({7, 0, 0});
    Frames(1);
    // The countdown restarts at the full pause; adding 5 to the old value would give about -995.5.
    EXPECT_FLOAT_EQ(Remain(), 5.0f);  // the check started
    // 60 frames are one second of system time, enough for the search to end but too short for a
    // second check, so exactly one save is expected.
    Frames(60);
    EXPECT_EQ(repository->entry->entry, EntryPoint::Point1);
    EXPECT_EQ(repository->entry->id, "LOC_1");
    EXPECT_EQ(repository->saves, 1);
}

TEST_F(PlayerStagePositionTest, AnUnchangedPointOrAnotherStageSavesNothing) {
    repository->entry->entry = EntryPoint::Point1;
    WalkTo({7, 0, 0});
    Frames(60);
    EXPECT_EQ(repository->saves, 0);

    // The next check finishes after the player left for another stage.
    repository->entry->entry = EntryPoint::Point2;
    world->GetStash<PlayerStageDataComponent>().Get(player).remainTime = 0;
    Frames(1);
    // The stage changes while the search runs. Its answer would be Point1, so Point2 staying in
    // place shows that the late result was dropped.
    repository->entry->id = "LOC_2";
    Frames(60);
    EXPECT_EQ(repository->entry->entry, EntryPoint::Point2);
    EXPECT_EQ(repository->saves, 0);
}

// A check started while the previous one still searches: each walks its own targets, and only the
// latest stores.
TEST_F(PlayerStagePositionTest, ACheckStartedWhileAnotherSearchesSupersedesIt) {
    // Starts from the far point, so that storing the near one is a visible change.
    repository->entry->entry = EntryPoint::Point2;
    WalkTo({7, 0, 0});
    Frames(1);
    // Makes a second check due on the next frame instead of after 5 seconds, while the first is
    // still searching.
    world->GetStash<PlayerStageDataComponent>().Get(player).remainTime = 0;
    Frames(1);
    EXPECT_EQ(repository->saves, 0) << "both still search";
    Frames(60);
    EXPECT_EQ(repository->entry->entry, EntryPoint::Point1);
    EXPECT_EQ(repository->saves, 1);
    // Later checks run on what the earlier ones left.
    for (int i = 0; i < 3; ++i) {
        // Each round forces another check. The nearest point is still the stored one, so the save
        // count must not move.
        world->GetStash<PlayerStageDataComponent>().Get(player).remainTime = 0;
        Frames(30);
    }
    EXPECT_EQ(repository->saves, 1);
}

}  // namespace
}  // namespace Cobbleton::Units
