// links: cobbleton_analytics_systems cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "analytics/systems/AnalyticsWorldSystems.h"
#include "app/interfaces/ILogger.h"
#include "combat/battle/BattleState.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/enemies/EnemyChaseComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/ecs/World.h"
#include "units/components/PlayerComponents.h"
#include "units/player/PlayerComponents.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;

// Takes every line and keeps none: only the system's own work is measured.
struct SilentLogger final : App::IBattleLogger {
    // Adds the damage to total, as OnPlayerAttack does below. The other callbacks leave it alone,
    // so its growth over a frame is the damage logged in that frame, from either side.
    void OnEnemyAttack(std::string_view, std::string_view, int damage) override { total += damage; }
    void OnEnemyChase(std::string_view, std::string_view) override {}
    void OnEnemyAggression(std::string_view, std::string_view) override {}
    void OnEnemyLostTarget(std::string_view, std::string_view) override {}
    void OnEnemyDeath(std::string_view, std::string_view, int, int) override {}
    void OnPlayerRegenStart(int) override {}
    void OnPlayerRegenFinish(int) override {}
    void OnPlayerDeath(std::string_view, App::EnemyLogType, int, int) override {}
    void OnPlayerEnterBattle() override {}
    void OnPlayerEndBattle() override {}
    void OnPlayerAttack(const Combat::EnemyUnitTemplate&, int damage) override { total += damage; }
    long total = 0;
};

// A battle under way: 20 chasers (all counted already, each turning aggressive again this frame)
// and 300 damage entities, half dealt by the player, half by the chasers.
void BM_BattleAnalyticsFrame(benchmark::State& state) {
    Kestrel::Ecs::World world("Bench");
    auto logger = std::make_shared<SilentLogger>();
    auto group = world.CreateSystemsGroup();
    group->AddSystem(std::make_shared<Analytics::BattleAnalyticsSystem>(nullptr, logger));
    world.AddSystemsGroup(0, group);

    // The team and the player unit are separate entities: the player's hits name the team, while
    // the chasers' damage and the list of chasers refer to the unit.
    const Entity team = world.CreateEntity();
    world.GetStash<Units::PlayerComponent>().Set(team, {});
    const Entity player = world.CreateEntity();
    world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
    world.GetStash<Combat::TargetComponent>().Set(player, {});
    const Entity kind = world.CreateEntity();
    world.GetStash<Combat::EnemyUnitTemplate>().Set(kind, Combat::EnemyUnitTemplate{.id = "GOBLIN"});
    // Filled locally while the chasers are made, then moved into the player's stash. TryAddEnemy
    // must therefore run for all of them before the move below.
    Combat::TriggeredEnemiesCounter counter;
    Entity chasers[20];
    for (Entity& chaser : chasers) {
        chaser = world.CreateEntity();
        world.GetStash<Combat::EnemyUnitComponent>().Set(chaser, Combat::EnemyUnitComponent{kind, 0});
        world.GetStash<Combat::UnitAggressionFrame>().Set(chaser, {});
        // The player's target component lists its chasers by id, not by entity, and is changed in
        // place through the reference that Get returns.
        world.GetStash<Combat::TargetComponent>().Get(player).chasers.insert(chaser.Id());
        counter.TryAddEnemy(chaser, "GOBLIN");
    }
    world.GetStash<Combat::TriggeredEnemiesCounter>().Set(player, std::move(counter));
    const Entity enemyTeam = world.CreateEntity();
    for (int i = 0; i < 300; ++i) {
        const Entity damage = world.CreateEntity();
        // Even numbers are the player's hits, odd ones the chasers'. As 20 is even, i % 20 keeps
        // that parity: damage 24 is dealt by the player to chasers[4], damage 7 by chasers[7] to
        // the player. So ten chasers are only struck and ten only strike, 15 damages apiece.
        const bool byPlayer = i % 2 == 0;
        const Entity chaser = chasers[i % 20];
        world.GetStash<Combat::Damage>().Set(damage, Combat::Damage{byPlayer ? chaser : player, 0});
        // The 5 is the amount the loggers add up, so the check on total further down has to change
        // together with it.
        world.GetStash<Combat::InflictedDamage>().Set(damage, Combat::InflictedDamage{5, 100});
        world.GetStash<Combat::Hit>().Set(damage, Combat::Hit{.modelId = byPlayer ? "PLAYER" : "GOBLIN",
                                                               .team = byPlayer ? team : enemyTeam});
        if (!byPlayer) {
            world.GetStash<Combat::AttackerPositionInfo>().Set(damage,
                                                               Combat::AttackerPositionInfo{chaser.Id(), "Tile_7", {}});
        }
    }
    world.Update(1.0f / 60);  // the group joins the world (and its system wakes) in an update
    world.LateUpdate(1.0f / 60);
    // Read after the first late update, so that the difference covers exactly one frame, the
    // second, when the system is already awake.
    const long logged = logger->total;
    world.LateUpdate(1.0f / 60);
    // Every frame logs all 300 damages (5 points each): the system did run over them.
    if (logger->total - logged != 300 * 5) {
        // Without this check, a system that matched no entities would pass for a very fast one.
        state.SkipWithError("the battle analytics did not log the frame's damages");
        return;
    }

    // Taken after the setup and both trial frames, so their allocations stay out of the average.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        world.LateUpdate(1.0f / 60);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(logger->total);
    world.Dispose();
}
// Runs the whole function five times, world included, and prints the aggregates in place of the
// single runs.
BENCHMARK(BM_BattleAnalyticsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
