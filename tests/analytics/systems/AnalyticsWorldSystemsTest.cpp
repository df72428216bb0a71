#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/sender/AnalyticsRespawnRequest.h"
#include "analytics/systems/AnalyticsWorldSystems.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "combat/battle/BattleState.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/enemies/EnemyChaseComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ToolComponent.h"
#include "items/components/ToolStateComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/tools/ToolComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "units/components/PlayerComponents.h"
#include "units/fsm/UnitSleep.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Analytics {
namespace {

using Kestrel::Ecs::Entity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every event as one line; the respawn line carries the tile the world shows at that moment.
class RecordingSender final : public Testing::QuietAnalyticEventsSender {
public:
    void SendEnterBattle() override { events.push_back("Start Battle"); }
    void SendEndBattle(const std::vector<std::pair<std::string, int>>& enemies) override {
        std::string line = "End Battle";
        for (const auto& [id, count] : enemies) {
            line += fmt::format(" {}={}", id, count);
        }
        events.push_back(line);
    }
    void SendRespawn() override { events.push_back("Respawn " + (tileProbe ? tileProbe() : std::string())); }
    void SendTurretStart(std::string id) override { events.push_back("Turret Start " + id); }
    void SendTurretEnd(std::string id, float duration) override {
        events.push_back(fmt::format("Turret End {} {}", id, duration));
    }
    void SendToolUpgrade(std::string id, int level, const std::vector<Items::CountedEntityItem>& price) override {
        events.push_back(fmt::format("Tool Upgrade {} {} {}", id, level, Price(price)));
    }
    void SendEquipmentUpgrade(std::string id, int level, const std::vector<Items::CountedEntityItem>& price) override {
        events.push_back(fmt::format("Equipment Upgrade {} {} {}", id, level, Price(price)));
    }
    static std::string Price(const std::vector<Items::CountedEntityItem>& price) {
        std::string text = "[";
        for (const auto& item : price) {
            text += std::to_string(item.count) + ";";
        }
        return text + "]";
    }

    std::vector<std::string> events;
    std::function<std::string()> tileProbe;
};

class RecordingBattleLogger final : public App::IBattleLogger {
public:
    void OnEnemyAggression(std::string_view id, std::string_view tile) override { Line("aggression", id, tile); }
    void OnEnemyAttack(std::string_view id, std::string_view tile, int damage) override {
        lines.push_back(fmt::format("enemy attack {} {} {}", id, tile, damage));
    }
    void OnEnemyChase(std::string_view id, std::string_view tile) override { Line("chase", id, tile); }
    void OnEnemyLostTarget(std::string_view id, std::string_view tile) override { Line("lost", id, tile); }
    void OnEnemyDeath(std::string_view, std::string_view, int, int) override {}
    void OnPlayerRegenStart(int) override {}
    void OnPlayerRegenFinish(int) override {}
    void OnPlayerDeath(std::string_view, App::EnemyLogType, int, int) override {}
    void OnPlayerEnterBattle() override {}
    void OnPlayerEndBattle() override {}
    void OnPlayerAttack(const Combat::EnemyUnitTemplate& enemy, int damage) override {
        lines.push_back(fmt::format("player attack {} {}", enemy.id, damage));
    }
    void Line(std::string_view what, std::string_view id, std::string_view tile) {
        lines.push_back(fmt::format("{} {} {}", what, id, tile));
    }
    std::vector<std::string> lines;
};

class AnalyticsSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<WorkshopUpgradeAnalyticsSystem>(sender));
        group->AddSystem(std::make_shared<RespawnAnalyticsSystem>(sender));
        group->AddSystem(std::make_shared<BattleAnalyticsSystem>(sender, logger));
        group->AddSystem(std::make_shared<TurretAnalyticsSystem>(sender));
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    template <class T>
    void Set(Entity entity, T value = {}) {
        world->GetStash<T>().Set(entity, std::move(value));
    }
    // A component that lasts one frame here (in the game, other systems take it away).
    template <class T>
    void Once(Entity entity, T value = {}) {
        Set(entity, std::move(value));
        afterFrame.push_back([this, entity] { world->GetStash<T>().Remove(entity); });
    }
    void Frame() {
        Cobbleton::Testing::RunFrame(*world);
        for (auto& undo : afterFrame) {
            undo();
        }
        afterFrame.clear();
    }

    Kestrel::Engine::Ref<Stages::TileView> Tile(const std::string& id) {
        auto& view = Kestrel::Engine::GameObject::Create(id).AddComponent<Stages::TileView>();
        view.id = id;
        return Kestrel::Engine::Ref<Stages::TileView>(&view);
    }
    Entity Kind(const std::string& id) {
        const Entity kind = world->CreateEntity();
        Set(kind, Combat::EnemyUnitTemplate{.id = id});
        return kind;
    }
    Entity Enemy(Entity kind, const std::string& tile = "Tile_7") {
        const Entity enemy = world->CreateEntity();
        Set(enemy, Combat::EnemyUnitComponent{kind, 0});
        Set(enemy, Units::CurrentTileComponent{Tile(tile)});
        return enemy;
    }
    Entity Player() {
        team = world->CreateEntity();
        Set(team, Units::PlayerComponent{});
        const Entity player = world->CreateEntity();
        Set(player, Units::PlayerUnitStateComponent{});
        Set(player, Combat::TargetComponent{});
        return player;
    }
    void Chased(Entity player, Entity by) { world->GetStash<Combat::TargetComponent>().Get(player).chasers.insert(by.Id()); }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    std::shared_ptr<RecordingBattleLogger> logger = std::make_shared<RecordingBattleLogger>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::vector<std::function<void()>> afterFrame;
    Entity team;
};

// --- battle

TEST_F(AnalyticsSystemsTest, ABattleCountsEveryDistinctEnemyOnceUnderItsKind) {
    const Entity player = Player();
    const Entity goblins = Kind("GOBLIN");
    const Entity chaser = Enemy(goblins);
    const Entity late = Enemy(goblins);
    const Entity gone = Enemy(goblins);
    Chased(player, chaser);
    Chased(player, gone);
    world->DisposeEntity(gone);

    Once<Combat::EnterBattleStateFrame>(player);
    Frame();
    Once<Combat::UnitAggressionFrame>(late);
    Frame();
    Once<Combat::UnitAggressionFrame>(late);
    Frame();
    Once<Combat::ExitBattleStateFrame>(player);
    Frame();

    EXPECT_THAT(sender->events, ElementsAre("Start Battle", "End Battle GOBLIN=2"));
    EXPECT_THAT(logger->lines, ElementsAre("aggression GOBLIN Tile_7", "aggression GOBLIN Tile_7"));
    EXPECT_FALSE(world->GetStash<Combat::TriggeredEnemiesCounter>().Has(player));
}

TEST_F(AnalyticsSystemsTest, AnAwakeEnemyCountsOnlyWhileABattleRuns) {
    const Entity player = Player();
    const Entity bears = Kind("BEAR");
    const Entity early = Enemy(bears);
    const Entity during = Enemy(bears);
    Once<Units::UnitAwakeFrame>(early);
    Frame();
    Once<Combat::EnterBattleStateFrame>(player);
    Frame();
    Once<Units::UnitAwakeFrame>(during);
    Frame();
    Once<Combat::ExitBattleStateFrame>(player);
    Frame();
    EXPECT_THAT(sender->events, ElementsAre("Start Battle", "End Battle BEAR=1"));
}

TEST_F(AnalyticsSystemsTest, AnEndWithoutAStartOrWithoutAPlayerSendsNothing) {
    const Entity player = Player();
    Once<Combat::ExitBattleStateFrame>(player);
    Frame();
    EXPECT_THAT(sender->events, IsEmpty());

    // Without the player's unit the whole update is skipped, log lines included.
    world->GetStash<Units::PlayerUnitStateComponent>().Remove(player);
    const Entity wolf = Enemy(Kind("WOLF"));
    Once<Combat::UnitChaseStartedFrame>(wolf);
    Frame();
    EXPECT_THAT(logger->lines, IsEmpty());
}

TEST_F(AnalyticsSystemsTest, ChasesAndLostTargetsAreLoggedWithTheEnemysTile) {
    Player();
    const Entity wolf = Enemy(Kind("WOLF"), "Tile_2");
    Set(wolf, Combat::UnitChaseStartedFrame{});
    Frame();
    Set(wolf, Combat::UnitLostTargetFrame{});
    Frame();
    // Both frames are one-frame components of this system: gone after the cleanup.
    Frame();
    EXPECT_THAT(logger->lines, ElementsAre("chase WOLF Tile_2", "lost WOLF Tile_2"));
}

TEST_F(AnalyticsSystemsTest, DamageIsLoggedAsThePlayersOrAsAnEnemysAttack) {
    const Entity player = Player();
    const Entity goblin = Enemy(Kind("GOBLIN"));
    const Entity byPlayer = world->CreateEntity();
    Once(byPlayer, Combat::Damage{goblin, 0});
    Once(byPlayer, Combat::InflictedDamage{12, 30});
    Once(byPlayer, Combat::Hit{.modelId = "PLAYER", .team = team});
    const Entity byEnemy = world->CreateEntity();
    Once(byEnemy, Combat::Damage{player, 0});
    Once(byEnemy, Combat::InflictedDamage{5, 100});
    Once(byEnemy, Combat::Hit{.modelId = "GOBLIN", .team = world->CreateEntity()});
    Once(byEnemy, Combat::AttackerPositionInfo{goblin.Id(), "Tile_7", {}});
    Frame();
    EXPECT_THAT(logger->lines, ::testing::UnorderedElementsAre("player attack GOBLIN 12", "enemy attack GOBLIN Tile_7 5"));
}

// --- respawn

TEST_F(AnalyticsSystemsTest, ARespawnIsSentOnceItsTileIsKnown) {
    const Entity player = Player();
    Set(player, Units::CurrentTileComponent{Tile("Tile_2")});
    sender->tileProbe = [this, player] {
        return world->GetStash<Units::CurrentTileComponent>().Get(player).tile.Get()->Id();
    };
    Set(player, AnalyticsRespawnRequest{});
    Set(player, Units::UpdateCurrentTileRequest{});
    Frame();
    Frame();
    EXPECT_THAT(sender->events, IsEmpty());

    world->GetStash<Units::UpdateCurrentTileRequest>().Remove(player);
    Set(player, Units::CurrentTileComponent{Tile("Tile_1")});
    Frame();
    Frame();
    EXPECT_THAT(sender->events, ElementsAre("Respawn Tile_1"));
    EXPECT_FALSE(world->GetStash<AnalyticsRespawnRequest>().Has(player));
}

// --- turret

TEST_F(AnalyticsSystemsTest, TurretUseIsSentOnLandingAndOnLeavingWithTheSecondsSeated) {
    const Entity seat = world->CreateEntity();
    Set(seat, Stages::WorldObjectComponent{"TURRET_1", "turret-a"});
    const Entity unit = world->CreateEntity();
    Set(unit, Combat::TurretOperator{seat});
    Set(unit, Combat::OperatorInTurretFlag{});
    Once<Combat::PlayerTurretUsageFinishedFrame>(unit);
    Frame();
    Set(seat, Combat::TimerComponent{4.5f});
    Frame();
    world->GetStash<Combat::OperatorInTurretFlag>().Remove(unit);
    Once<Combat::StartGetOutFromTurretFrame>(unit);
    Frame();
    // The jump out's end carries the usage frame too, but the operator is no longer seated.
    Once<Combat::PlayerTurretUsageFinishedFrame>(unit);
    Frame();
    EXPECT_THAT(sender->events, ElementsAre("Turret Start turret-a", "Turret End turret-a 4.5"));
}

// --- workshop

struct UpgradeCase {
    const char* name;
    bool tool;
    int levelIndex;
    std::vector<int> pricedLevels;
    const char* event;
    bool warns;
};

class WorkshopUpgradeTest : public AnalyticsSystemsTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(WorkshopUpgradeTest, SendsTheNextLevelWithItsPrice) {
    const UpgradeCase& row = GetParam();
    Kestrel::Testing::LogCapture log;
    auto recipe = std::make_shared<Buildings::WorkshopRecipe>();
    recipe->itemId = row.tool ? "AXE" : "HELMET";
    for (const int level : row.pricedLevels) {
        recipe->price[level] = {Items::CountedEntityItem(world->CreateEntity(), level * 10)};
    }
    const Entity kind = world->CreateEntity();
    const Entity item = world->CreateEntity();
    const Entity player = world->CreateEntity();
    if (row.tool) {
        Set(kind, Items::ToolTemplate{.id = "AXE"});
        Set(item, Items::ToolComponent{});
        Set(item, Items::ToolStateComponent{"AXE", row.levelIndex, kind});
        Once(player, Items::ToolUpgradeFrame{item, recipe});
    } else {
        Items::EquipmentTemplate equipment;
        equipment.id = "HELMET";
        Set(kind, std::move(equipment));
        Set(item, Items::EquipmentComponent{});
        Set(item, Items::EquipmentStateComponent{"HELMET", row.levelIndex, kind});
        Once(player, Items::EquipmentUpgradeFrame{item, recipe});
    }
    Frame();
    EXPECT_THAT(sender->events, ElementsAre(row.event));
    EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning,
                           fmt::format("{} has no price for level {}", recipe->itemId, row.levelIndex + 1)),
              row.warns);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkshopUpgradeTest,
    ::testing::Values(UpgradeCase{"ToolAtLevel2", true, 2, {2, 3, 4}, "Tool Upgrade AXE 3 [30;]", false},
                      UpgradeCase{"EquipmentAtLevel0", false, 0, {1}, "Equipment Upgrade HELMET 1 [10;]", false},
                      UpgradeCase{"ToolWithoutPrice", true, 1, {1}, "Tool Upgrade AXE 2 []", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Cobbleton::Analytics
