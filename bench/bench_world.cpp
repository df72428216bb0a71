// links: cobbleton_world cobbleton_world_installers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/ecs/World.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"
#include "bench_world/IdleSystems.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton::Ecs;
using namespace Cobbleton::Ecs::Systems;
using BenchWorld::Lists;
using BenchWorld::Position;

// Declares 60 one-frame types, as the stage's systems do over a world's life.
class DeclaresFrames final : public SimpleUpdateSystem<> {
public:
    // Registration needs the world, so it happens here, where World() can be dereferenced, and not
    // in a constructor.
    void OnAwake() override {
        BenchWorld::DeclareFrames0(*World());
        BenchWorld::DeclareFrames1(*World());
        BenchWorld::DeclareFrames2(*World());
    }
    void OnUpdate(float) override {}
};

// 330 update systems over one type, 40 late over two, 20 fixed, 20 cleanup over two: 410.
void AddIdleSystems(Lists& lists) {
    BenchWorld::AddUpdateSystems0(lists);
    BenchWorld::AddUpdateSystems1(lists);
    BenchWorld::AddUpdateSystems2(lists);
    BenchWorld::AddUpdateSystems3(lists);
    BenchWorld::AddUpdateSystems4(lists);
    BenchWorld::AddUpdateSystems5(lists);
    BenchWorld::AddUpdateSystems6(lists);
    BenchWorld::AddUpdateSystems7(lists);
    BenchWorld::AddUpdateSystems8(lists);
    BenchWorld::AddUpdateSystems9(lists);
    BenchWorld::AddUpdateSystems10(lists);
    BenchWorld::AddLateSystems0(lists);
    BenchWorld::AddLateSystems1(lists);
    BenchWorld::AddFixedSystems(lists);
    BenchWorld::AddCleanupSystems(lists);
}

// Drives the world through its four phases in this order, with exactly one fixed step per frame.
// The steps are constants, so each measured frame gets the same input however long the previous
// one took.
void RunFrame(World& world) {
    world.FixedUpdate(0.02f);
    world.Update(0.016f);
    world.LateUpdate(0.016f);
    world.CleanupUpdate(0.016f);
}

// One frame of the game's world as the exploration stage has it: 410 stage systems on the game's
// bases, nearly all idle, the global post-stage cleanup, and the one-frame plugin stripping 60
// declared types, with `range(0)` entities holding a Position.
void BM_StageFrame(benchmark::State& state) {
    Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>("bench");
    // Groups are pushed through this wrapper, while frames are run directly on the world that both
    // share.
    CobbleWorld cobble(world);
    // The entities get a Position and no Tag<N>. The late and cleanup filters ask for both, so
    // they stay empty whatever the count, and only the Position storage grows.
    for (int i = 0; i < state.range(0); ++i) {
        world->GetStash<Position>().Add(world->CreateEntity());
    }
    Lists stage;
    // Goes in ahead of the idle systems, which makes 331 entries in this list: this one plus the
    // 330 from AddIdleSystems.
    stage.systems.push_back(std::make_shared<DeclaresFrames>());
    AddIdleSystems(stage);
    Lists post;
    post.cleanupSystems.push_back(std::make_shared<Common::OneFrame::DestroyEntityCleanupSystem>());
    // The pre-stage group is built from empty lists, so it adds a group to walk but no systems.
    cobble.PushSystems(Lists{}.Build(SystemGroupIds::GlobalPreStage));
    cobble.PushSystems(post.Build(SystemGroupIds::GlobalPostStage));
    cobble.PushSystems(stage.Build(SystemGroupIds::Stage));
    // Two frames run before the counter is read, which keeps one-time work such as declaring the
    // frame types out of both the timing and the allocation figure.
    RunFrame(*world);
    RunFrame(*world);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        RunFrame(*world);
    }
    // The difference covers the timed loop alone: 300 allocations over 100 iterations give 3 per
    // frame.
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// The standard loop of a system over one type: Process called per entity.
class Move final : public SimpleUpdateSystem<Position> {
protected:
    // The body is a single float addition, so the time measured is mainly that of walking the
    // filter and calling Process.
    void Process(Entity, Position& position, float deltaTime) override { position.x += deltaTime; }
};

void BM_ProcessPerEntity(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto world = std::make_shared<World>("bench");
    CobbleWorld cobble(world);
    for (std::size_t i = 0; i < count; ++i) {
        world->GetStash<Position>().Add(world->CreateEntity());
    }
    Lists stage;
    auto move = std::make_shared<Move>();
    // The group and the local variable share the system, which lets the loop below call it without
    // going through the world.
    stage.systems.push_back(move);
    cobble.PushSystems(stage.Build(SystemGroupIds::Stage));
    // The world runs the system once, untimed, before OnUpdate is called on it directly.
    world->Update(0.016f);
    for (auto _ : state) {
        move->OnUpdate(0.016f);
    }
    // The rate is entities per second, and kInvert turns it into seconds per entity. With 10,000
    // entities, 100 iterations in 0.002 s give 5e8 per second, inverted to 2e-9, which the console
    // shows with an n suffix.
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Receives one value per repetition and dereferences the result, so the vector must not be empty.
// The library computes statistics only from two repetitions up.
double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

// Two sizes a hundredfold apart show how far the cost of a mostly idle frame depends on the entity
// count.
BENCHMARK(BM_StageFrame)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ProcessPerEntity)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
