// links: cobbleton_units cobbleton_world
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/health/HealthComponent.h"
#include "platform/ecs/World.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

// Reduces the per-repetition results to the smallest one, for the "min" statistic registered at
// the end of the file. An empty list gives 0, because front() must not be called on an empty
// vector.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

// Fixture for both benchmarks. The constructor gives each of unitCount entities the same set of
// components, so the load grows evenly with the count.
struct StatsWorld {
    explicit StatsWorld(int unitCount) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<World>("Bench");
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<Units::UnitStatsSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Units::Stats stats;
        stats.health = 100;
        stats.movementSpeed = 3;
        for (int i = 0; i < unitCount; ++i) {
            Entity unit = world->CreateEntity();
            // All three Stats start out equal (health 100, movementSpeed 3), so the units are
            // identical.
            world->GetStash<Units::UnitStatsComponent>().Set(unit, {stats, stats, stats});
            world->GetStash<Units::StatModifierStorage>().Add(unit);
            world->GetStash<Combat::HealthComponent>().Set(unit, {100, 100});
            world->GetStash<Units::MovementComponent>().Add(unit);
            world->GetStash<Units::RotationComponent>().Add(unit);
            units.push_back(unit);
        }
        // Runs one full frame without requests, so the first pass over the freshly created
        // entities is over before a benchmark starts.
        Frame(false);
    }
    ~StatsWorld() { world->Dispose(); }

    // One request entity per unit with an add and a remove of one modifier: the entry is taken
    // away at the end of each frame and stored again in the next.
    void SendRequests() {
        Units::Stats slow;
        slow.movementSpeed = -1;
        // The stashes are looked up once, outside the loop, and then reused for every unit.
        auto& adds = world->GetStash<Units::AddStatModifierRequest>();
        auto& removes = world->GetStash<Units::RemoveStatModifierRequest>();
        for (Entity unit : units) {
            Entity request = world->CreateEntity();
            // Both components sit on the same request entity and carry the same key "slow" and the
            // same unit, so the removal names the modifier that is added beside it. With 1,000
            // units a call makes 1,000 entities.
            adds.Set(request, {"slow", unit, slow});
            removes.Set(request, {"slow", unit});
        }
    }
    void Frame(bool withRequests) {
        if (withRequests) {
            SendRequests();
        }
        world->Update(0.016f);
        world->LateUpdate(0.016f);
        world->CleanupUpdate(0.016f);
    }

    std::unique_ptr<World> world;
    std::vector<Entity> units;
};

void BM_UnitStatsRequests(benchmark::State& state) {
    StatsWorld bench(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) {
        bench.Frame(true);  // pages, filters and the one-frame lists reach their size
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.SendRequests();
        // Committing while the timer is paused, and before the counter is read, keeps the cost of
        // building the requests out of both results.
        bench.world->Commit();
        const std::size_t before = BenchSupport::Allocations();
        state.ResumeTiming();
        bench.world->Update(0.016f);
        state.PauseTiming();
        // Only the growth since `before` is added: a counter going from 5,000 to 5,003 adds 3.
        // Creating requests and the late and cleanup phases fall outside this window.
        allocations += BenchSupport::Allocations() - before;
        // These phases are untimed but still have to run, since the next iteration expects this
        // frame's modifiers to be gone.
        bench.world->LateUpdate(0.016f);
        bench.world->CleanupUpdate(0.016f);
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Baseline for the benchmark above: no request is ever sent and Update is the only phase in the
// loop, so no pausing of the timer is needed.
void BM_UnitStatsNoRequests(benchmark::State& state) {
    StatsWorld bench(static_cast<int>(state.range(0)));
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        bench.world->Update(0.016f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

// Arg(1'000) arrives as state.range(0), the unit count. The library computes statistics such as
// "min" only when a benchmark is run with repetitions.
BENCHMARK(BM_UnitStatsRequests)->Arg(1'000)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_UnitStatsNoRequests)->Arg(1'000)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
