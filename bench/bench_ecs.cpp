// links: cobbleton_platform_ecs
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/ecs/World.h"

#include "AllocationCounter.h"

using namespace Kestrel::Ecs;

namespace {

struct Position {
    float x = 0;
    float y = 0;
};
struct Velocity {
    float dx = 1;
    float dy = 1;
};
struct Mass {
    float value = 2;
};
struct Extra {
    int value = 0;
};

// Adds the allocations made during its scope to a total, so that only the measured work is
// counted and not the benchmark library's own bookkeeping.
class CountAllocations {
public:
    explicit CountAllocations(std::size_t& total) : total_(total), start_(BenchSupport::Allocations()) {}
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    ~CountAllocations() { total_ += BenchSupport::Allocations() - start_; }

private:
    std::size_t& total_;
    std::size_t start_;
};

// A world of `count` entities holding Position, Velocity and Mass, with filters over one, two
// and three of them.
struct Populated {
    explicit Populated(std::size_t count) {
        auto& positions = world.GetStash<Position>();
        auto& velocities = world.GetStash<Velocity>();
        auto& masses = world.GetStash<Mass>();
        for (std::size_t i = 0; i < count; ++i) {
            const Entity entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
            masses.Add(entity);
        }
        one = &world.Filter().With<Position>().Build();
        two = &world.Filter().With<Position>().With<Velocity>().Build();
        three = &world.Filter().With<Position>().With<Velocity>().With<Mass>().Build();
        world.Commit();
    }
    World world;
    Filter* one;
    Filter* two;
    Filter* three;
};

void Report(benchmark::State& state, std::size_t perIteration, std::size_t allocated) {
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = static_cast<double>(allocated);
}

// Iterating a filter with a range-for and reading components through Stash::Get.
template <int Components>
void BM_RangeFor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    Filter& filter = Components == 1 ? *populated.one : Components == 2 ? *populated.two : *populated.three;
    filter.FirstOrDefault();  // the first loop lists the members
    std::size_t allocated = 0;
    for (auto _ : state) {
        CountAllocations counting(allocated);
        for (Entity entity : filter) {
            auto& position = positions.Get(entity);
            if constexpr (Components == 1) {
                position.x += 1.0f;
            } else if constexpr (Components == 2) {
                const auto& velocity = velocities.Get(entity);
                position.x += velocity.dx;
                position.y += velocity.dy;
            } else {
                const auto& velocity = velocities.Get(entity);
                const float mass = masses.Get(entity).value;
                position.x += velocity.dx * mass;
                position.y += velocity.dy * mass;
            }
        }
        benchmark::ClobberMemory();
    }
    Report(state, count, allocated);
}

// The same loops through Filter::ForEach, the form the system bases use.
template <int Components>
void BM_ForEach(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    populated.three->FirstOrDefault();
    populated.two->FirstOrDefault();
    populated.one->FirstOrDefault();
    std::size_t allocated = 0;
    for (auto _ : state) {
        CountAllocations counting(allocated);
        if constexpr (Components == 1) {
            populated.one->ForEach(positions, [](Entity, Position& position) { position.x += 1.0f; });
        } else if constexpr (Components == 2) {
            populated.two->ForEach(positions, velocities, [](Entity, Position& position, Velocity& velocity) {
                position.x += velocity.dx;
                position.y += velocity.dy;
            });
        } else {
            populated.three->ForEach(positions, velocities, masses,
                                     [](Entity, Position& position, Velocity& velocity, Mass& mass) {
                                         position.x += velocity.dx * mass.value;
                                         position.y += velocity.dy * mass.value;
                                     });
        }
        benchmark::ClobberMemory();
    }
    Report(state, count, allocated);
}

constexpr std::size_t Batch = 1000;

// Creating entities with two components, then disposing them, in batches of 1000 in a populated
// world whose filters follow every change (one commit per batch, as after a system). The first
// batch grows the world and is not measured.
void BM_CreateWithTwoComponents(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& positions = world.GetStash<Position>();
    auto& velocities = world.GetStash<Velocity>();
    std::vector<Entity> batch(Batch);
    auto create = [&] {
        for (auto& entity : batch) {
            entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
        }
        world.Commit();
    };
    auto dispose = [&] {
        for (const auto& entity : batch) {
            world.DisposeEntity(entity);
        }
        world.Commit();
    };
    create();
    dispose();
    std::size_t allocated = 0;
    for (auto _ : state) {
        {
            CountAllocations counting(allocated);
            create();
        }
        state.PauseTiming();
        dispose();
        state.ResumeTiming();
    }
    Report(state, Batch, allocated);
}

void BM_Dispose(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& positions = world.GetStash<Position>();
    auto& velocities = world.GetStash<Velocity>();
    std::vector<Entity> batch(Batch);
    auto create = [&] {
        for (auto& entity : batch) {
            entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
        }
        world.Commit();
    };
    create();
    for (const auto& entity : batch) {
        world.DisposeEntity(entity);
    }
    world.Commit();
    create();
    std::size_t allocated = 0;
    for (auto _ : state) {
        {
            CountAllocations counting(allocated);
            for (const auto& entity : batch) {
                world.DisposeEntity(entity);
            }
            world.Commit();
        }
        state.PauseTiming();
        create();
        state.ResumeTiming();
    }
    Report(state, Batch, allocated);
}

// Adding a component to 1000 existing entities and removing it again (one commit after each
// pass), with filters that include and exclude it.
template <bool Remove>
void BM_AddOrRemoveComponent(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& extras = world.GetStash<Extra>();
    world.Filter().With<Position>().With<Extra>().Build();
    world.Filter().With<Position>().Without<Extra>().Build();
    std::vector<Entity> batch;
    for (Entity entity : *populated.one) {
        batch.push_back(entity);
        if (batch.size() == Batch) {
            break;
        }
    }
    auto add = [&] {
        for (const auto& entity : batch) {
            extras.Add(entity);
        }
        world.Commit();
    };
    auto remove = [&] {
        for (const auto& entity : batch) {
            extras.Remove(entity);
        }
        world.Commit();
    };
    add();
    remove();
    std::size_t allocated = 0;
    for (auto _ : state) {
        if constexpr (Remove) {
            state.PauseTiming();
            add();
            state.ResumeTiming();
            CountAllocations counting(allocated);
            remove();
        } else {
            {
                CountAllocations counting(allocated);
                add();
            }
            state.PauseTiming();
            remove();
            state.ResumeTiming();
        }
    }
    Report(state, Batch, allocated);
}

template <int N>
struct Tag {};

// A system that does nothing unless its filter has members.
class IdleSystem final : public ISystem {
public:
    IdleSystem(SystemPhase phase, int kind) : phase_(phase), kind_(kind) {}
    Kestrel::Ecs::World* World() const override { return world_; }
    void SetWorld(Kestrel::Ecs::World* world) override { world_ = world; }
    SystemPhase Phase() const override { return phase_; }
    void OnAwake() override {
        auto builder = world_->Filter();
        switch (kind_ % 4) {
            case 0:
                builder.With<Tag<0>>();
                break;
            case 1:
                builder.With<Tag<1>>().Without<Tag<2>>();
                break;
            case 2:
                builder.With<Tag<2>>().With<Position>();
                break;
            default:
                builder.With<Tag<3>>().With<Velocity>().Without<Mass>();
                break;
        }
        filter_ = &builder.Build();
        positions_ = &world_->GetStash<Position>();
    }
    void OnUpdate(float) override {
        if (filter_->IsEmpty()) {
            return;
        }
        filter_->ForEach(*positions_, [](Entity, Position& position) { position.x += 1; });
    }
    void Dispose() override {}

private:
    SystemPhase phase_;
    int kind_;
    Kestrel::Ecs::World* world_ = nullptr;
    Filter* filter_ = nullptr;
    Stash<Position>* positions_ = nullptr;
};

// One whole world frame (one fixed step, update, late, cleanup) with 400 systems whose filters
// match nothing: 320 update, 30 fixed, 30 late and 20 cleanup systems.
void BM_IdleSystemsFrame(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto group = world.CreateSystemsGroup();
    for (int i = 0; i < 400; ++i) {
        const SystemPhase phase = i < 320   ? SystemPhase::Update
                                  : i < 350 ? SystemPhase::Fixed
                                  : i < 380 ? SystemPhase::Late
                                            : SystemPhase::Cleanup;
        group->AddSystem(std::make_shared<IdleSystem>(phase, i));
    }
    world.AddSystemsGroup(1, group);
    auto frame = [&] {
        world.FixedUpdate(0.02f);
        world.Update(0.016f);
        world.LateUpdate(0.016f);
        world.CleanupUpdate(0.016f);
    };
    frame();
    frame();
    std::size_t allocated = 0;
    for (auto _ : state) {
        CountAllocations counting(allocated);
        frame();
    }
    state.counters["allocs"] = static_cast<double>(allocated);
}

double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

// Run with --benchmark_repetitions=N to get the minimum over N runs (the machine is shared).
BENCHMARK(BM_RangeFor<1>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_RangeFor<2>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_RangeFor<3>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<1>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<2>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<3>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CreateWithTwoComponents)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_Dispose)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_AddOrRemoveComponent<false>)
    ->Name("BM_AddComponent")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_AddOrRemoveComponent<true>)
    ->Name("BM_RemoveComponent")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IdleSystemsFrame)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
