// links: cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <memory>

#include "combat/health/HealthComponent.h"
#include "platform/ecs/World.h"

#include "AllocationCounter.h"
#include "BattleFixture.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

using BenchSupport::Battle;
using BenchSupport::DeltaTime;
using BenchSupport::FixedRandomizer;
using BenchSupport::Minimum;

// A whole frame of 50 facing pairs swinging twice a second: the attack cycle, the modifications,
// hit creation, the fixed step's detection of the hits, the registries and the damage.
void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 240; ++i) {
        battle.Frame();  // several cycles: pools, pages, filters and lists reach their size
    }
    auto& health = battle.world->GetStash<HealthComponent>();
    const auto totalHealth = [&] {
        double total = 0;
        for (const Entity unit : battle.units) {
            total += health.Get(unit).currentHealth;
        }
        return total;
    };
    const double healthBefore = totalHealth();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        battle.Frame();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / iterations;
    // Each landed swing takes the weapon's 3 points: about 100 × 2 / 60 a frame.
    state.counters["hits/frame"] = (healthBefore - totalHealth()) / 3.0 / iterations;
}

// The battle block alone, in a world whose units do not fight: every system returns at once.
void BM_BattleBlockWithoutHits(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), false);
    battle.world->Dispose();
    battle.world = std::make_unique<Kestrel::Ecs::World>("Quiet");
    auto quiet = battle.world->CreateSystemsGroup();
    Battle::AddBattleBlock(*quiet, std::make_shared<FixedRandomizer>());
    battle.world->AddSystemsGroup(1, quiet);
    for (int i = 0; i < 100; ++i) {
        const Entity unit = battle.world->CreateEntity();
        battle.world->GetStash<HealthComponent>().Set(unit, {100, 100});
    }
    battle.world->Update(DeltaTime);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        battle.world->Update(DeltaTime);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Arg(50)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_BattleBlockWithoutHits)->Arg(50)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
