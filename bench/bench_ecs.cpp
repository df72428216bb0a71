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

// Counts every allocation, so the benchmarks can show that a steady-state frame makes none.
// (g++ sees the replaced operators pair malloc with free and warns about the pairing it inlined.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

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

// A world of `count` entities holding Position, Velocity and Mass.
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

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}

void BM_IterateOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    const auto before = allocations.load();
    for (auto _ : state) {
        for (Entity entity : *populated.one) {
            positions.Get(entity).x += 1.0f;
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IterateTwo(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    const auto before = allocations.load();
    for (auto _ : state) {
        for (Entity entity : *populated.two) {
            auto& position = positions.Get(entity);
            const auto& velocity = velocities.Get(entity);
            position.x += velocity.dx;
            position.y += velocity.dy;
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IterateThree(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    const auto before = allocations.load();
    for (auto _ : state) {
        for (Entity entity : *populated.three) {
            auto& position = positions.Get(entity);
            const auto& velocity = velocities.Get(entity);
            const float mass = masses.Get(entity).value;
            position.x += velocity.dx * mass;
            position.y += velocity.dy * mass;
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same loops through Filter::ForEach, the form the system bases use.
void BM_ForEachOne(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    const auto before = allocations.load();
    for (auto _ : state) {
        populated.one->ForEach(positions, [](Entity, Position& position) { position.x += 1.0f; });
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ForEachTwo(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    const auto before = allocations.load();
    for (auto _ : state) {
        populated.two->ForEach(positions, velocities, [](Entity, Position& position, Velocity& velocity) {
            position.x += velocity.dx;
            position.y += velocity.dy;
        });
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ForEachThree(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    const auto before = allocations.load();
    for (auto _ : state) {
        populated.three->ForEach(positions, velocities, masses,
                                 [](Entity, Position& position, Velocity& velocity, Mass& mass) {
                                     position.x += velocity.dx * mass.value;
                                     position.y += velocity.dy * mass.value;
                                 });
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Creating entities with two components and disposing them again, in batches, in a populated
// world whose filters must follow every change (one commit per batch, as after a system).
void BM_CreateAndDispose(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& world = populated.world;
    auto& positions = world.GetStash<Position>();
    auto& velocities = world.GetStash<Velocity>();
    constexpr std::size_t Batch = 1000;
    std::vector<Entity> batch(Batch);
    double createSeconds = 0;
    double disposeSeconds = 0;
    std::size_t before = 0;
    bool warm = false;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& entity : batch) {
            entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
        }
        world.Commit();
        const auto t1 = std::chrono::steady_clock::now();
        for (const auto& entity : batch) {
            world.DisposeEntity(entity);
        }
        world.Commit();
        const auto t2 = std::chrono::steady_clock::now();
        createSeconds += std::chrono::duration<double>(t1 - t0).count();
        disposeSeconds += std::chrono::duration<double>(t2 - t1).count();
        if (!warm) {
            // The first batch grows the world; count allocations from the second on.
            warm = true;
            before = allocations.load();
        }
    }
    const auto batches = static_cast<double>(state.iterations());
    state.counters["create+2 ns"] = createSeconds * 1e9 / (batches * Batch);
    state.counters["dispose ns"] = disposeSeconds * 1e9 / (batches * Batch);
    state.counters["allocs/batch"] =
        static_cast<double>(allocations.load() - before) / (batches > 1 ? batches - 1 : 1);
}

// Adding a component to existing entities and removing it again, committing after each pass.
void BM_AddAndRemove(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& world = populated.world;
    auto& extras = world.GetStash<Extra>();
    world.Filter().With<Position>().With<Extra>().Build();
    world.Filter().With<Position>().Without<Extra>().Build();
    constexpr std::size_t Batch = 1000;
    std::vector<Entity> batch;
    for (Entity entity : *populated.one) {
        batch.push_back(entity);
        if (batch.size() == Batch) {
            break;
        }
    }
    double addSeconds = 0;
    double removeSeconds = 0;
    std::size_t before = 0;
    bool warm = false;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& entity : batch) {
            extras.Add(entity);
        }
        world.Commit();
        const auto t1 = std::chrono::steady_clock::now();
        for (const auto& entity : batch) {
            extras.Remove(entity);
        }
        world.Commit();
        const auto t2 = std::chrono::steady_clock::now();
        addSeconds += std::chrono::duration<double>(t1 - t0).count();
        removeSeconds += std::chrono::duration<double>(t2 - t1).count();
        if (!warm) {
            warm = true;
            before = allocations.load();
        }
    }
    const auto batches = static_cast<double>(state.iterations());
    state.counters["add ns"] = addSeconds * 1e9 / (batches * static_cast<double>(batch.size()));
    state.counters["remove ns"] = removeSeconds * 1e9 / (batches * static_cast<double>(batch.size()));
    state.counters["allocs/batch"] =
        static_cast<double>(allocations.load() - before) / (batches > 1 ? batches - 1 : 1);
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
        for (Entity entity : *filter_) {
            positions_->Get(entity).x += 1;
        }
    }
    void Dispose() override {}

private:
    SystemPhase phase_;
    int kind_;
    Kestrel::Ecs::World* world_ = nullptr;
    Filter* filter_ = nullptr;
    Stash<Position>* positions_ = nullptr;
};

// One whole world frame (fixed step, update, late, cleanup) with 400 systems whose filters match
// nothing: 320 update, 30 fixed, 30 late and 20 cleanup systems.
void BM_IdleSystemsFrame(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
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
    for (int i = 0; i < 3; ++i) {
        world.FixedUpdate(0.02f);
        world.Update(0.016f);
        world.LateUpdate(0.016f);
        world.CleanupUpdate(0.016f);
    }
    const auto before = allocations.load();
    for (auto _ : state) {
        world.FixedUpdate(0.02f);
        world.Update(0.016f);
        world.LateUpdate(0.016f);
        world.CleanupUpdate(0.016f);
    }
    ReportAllocations(state, before);
}

double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

BENCHMARK(BM_IterateOne)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IterateTwo)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IterateThree)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEachOne)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEachTwo)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEachThree)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CreateAndDispose)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_AddAndRemove)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IdleSystemsFrame)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
