// links: cobbleton_combat_enemies cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/components/CombatComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDeathSystems.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "combat/enemies/SpawnPointSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

constexpr float DeltaTime = 1.0f / 60.0f;

// Spawn points waiting for their wave to die (awaiting, enemies alive), with the living count and
// the kill tracking of the death block; optionally one kill condition tracking.
struct Camps {
    Camps(int count, bool tracker) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Camps");
        auto stage = world->CreateSystemsGroup();
        stage->AddSystem(std::make_shared<EnemySpawnPointSystem>(nullptr, nullptr, nullptr));
        stage->AddSystem(std::make_shared<Ecs::Enemies::Conditions::KillEnemyConditionTrackSystem>());
        stage->AddSystem(std::make_shared<EnemyRespawnSystem>());
        world->AddSystemsGroup(1, stage);
        auto waves = std::make_shared<std::vector<EnemyWaveData>>(1);
        for (int i = 0; i < count; ++i) {
            const Entity point = world->CreateEntity();
            EnemySpawnPointComponent data;
            data.id = "ESP_BENCH";
            data.waves = waves;
            data.cycles = 3;
            data.enemiesCount = 2;
            data.awaitPreviousWaveToDie = true;
            world->GetStash<EnemySpawnPointComponent>().Set(point, std::move(data));
            Ecs::Common::ProcessorComponent processor;
            processor.tick = 2;
            processor.maxTime = 3;
            world->GetStash<Ecs::Common::ProcessorComponent>().Set(point, std::move(processor));
            world->GetStash<Ecs::Common::Activation::IsActive>().Add(point);
            world->GetStash<CanSpawnWaveFlag>().Add(point);
            world->GetStash<CanSpawnAggressiveEnemiesFlag>().Add(point);
            world->GetStash<AwaitPreviousWaveDieFlag>().Add(point);
            for (int e = 0; e < 2; ++e) {
                const Entity enemy = world->CreateEntity();
                world->GetStash<EnemySpawnPointTenant>().Set(enemy, {point});
                world->GetStash<EnemyUnitComponent>().Set(enemy, {});
            }
        }
        if (tracker) {
            const Entity owner = world->CreateEntity();
            Ecs::Enemies::Conditions::KillEnemyTracker tracked;
            tracked.state = std::make_shared<KillEnemyConditionState>();
            world->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Set(owner, std::move(tracked));
        }
    }
    ~Camps() { world->Dispose(); }

    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
};

void BM_WaitingSpawnPoints(benchmark::State& state) {
    Camps camps(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 60; ++i) {
        camps.world->Update(DeltaTime);
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        camps.world->Update(DeltaTime);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_WaitingSpawnPoints)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
