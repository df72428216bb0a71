// links: cobbleton_platform_di
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>

#include "platform/di/Container.h"
#include "platform/di/MemoryPool.h"

using namespace Kestrel::Di;

namespace {

struct INode {
    virtual ~INode() = default;
};

enum class Slot { Zero, One, Two, Three, Four };
constexpr int kClasses = 100;
constexpr int kIds = 5;
constexpr int kBindings = kClasses * kIds;

// 100 service classes, each bound under 5 ids: 500 bindings. Each service but the first depends
// on the one at half its index, so the graph has depth and sharing like an application's. (Five
// ids per class rather than 500 classes keeps this file quick to compile; a lookup costs the same.)
template <int N>
struct Node : INode {
    using Dependencies = Inject<Id<Slot::Zero, std::shared_ptr<Node<N / 2>>>>;
    explicit Node(std::shared_ptr<Node<N / 2>> parent) : parent(std::move(parent)) {}
    std::shared_ptr<Node<N / 2>> parent;
};
template <>
struct Node<0> : INode {};

// Every fifth class is bound under an interface too, the others as themselves. One function per
// class, like the statements of many installers.
template <int N>
void BindOne(Container& c) {
    for (int id = 0; id < kIds; ++id) {
        if constexpr (N % 5 == 0) {
            c.BindInterfacesAndSelfTo<Node<N>, INode>().WithId(static_cast<Slot>(id)).AsSingle();
        } else {
            c.Bind<Node<N>>().WithId(static_cast<Slot>(id)).AsSingle();
        }
    }
}

template <int N>
void ResolveOne(Container& c) {
    for (int id = 0; id < kIds; ++id) {
        benchmark::DoNotOptimize(c.Resolve<Node<N>>(static_cast<Slot>(id)));
    }
}

using Step = void (*)(Container&);

template <int... N>
constexpr std::array<Step, sizeof...(N)> Binders(std::integer_sequence<int, N...>) {
    return {&BindOne<N>...};
}
template <int... N>
constexpr std::array<Step, sizeof...(N)> Resolvers(std::integer_sequence<int, N...>) {
    return {&ResolveOne<N>...};
}
constexpr auto kBinders = Binders(std::make_integer_sequence<int, kClasses>{});
constexpr auto kResolvers = Resolvers(std::make_integer_sequence<int, kClasses>{});

void BindAll(Container& c) {
    for (Step bind : kBinders) {
        bind(c);
    }
}

// Build a container of 500 bindings, resolve every one of them, tear it down.
void BM_Build500AndResolveAll(benchmark::State& state) {
    for (auto _ : state) {
        auto c = Container::Create();
        BindAll(*c);
        for (Step resolve : kResolvers) {
            resolve(*c);
        }
        c->Teardown();
    }
    // Seconds per 100 bindings (printed with a unit prefix, e.g. "40u" for 40 microseconds).
    state.counters["per_100_bindings"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBindings / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Build500AndResolveAll)->Unit(benchmark::kMicrosecond);

// One resolution of a cached single from a sub-container two levels below its binding.
void BM_ResolveSingleThroughParents(benchmark::State& state) {
    auto c = Container::Create();
    BindAll(*c);
    auto stage = c->CreateSubContainer()->CreateSubContainer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage->Resolve<Node<99>>(Slot::Four));
    }
}
BENCHMARK(BM_ResolveSingleThroughParents);

// The list of the 20 bindings of one interface and id.
void BM_ResolveList20(benchmark::State& state) {
    auto c = Container::Create();
    BindAll(*c);
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->ResolveAll<INode>(Slot::Two));
    }
}
BENCHMARK(BM_ResolveList20);

struct Item : IPoolable<int> {
    void OnSpawned(int value) override { this->value = value; }
    void OnDespawned() override {}
    int value = 0;
};

// A spawn and a despawn from a warm pool: the per-frame path.
void BM_PoolSpawnDespawn(benchmark::State& state) {
    auto c = Container::Create();
    c->BindMemoryPool<MemoryPool<Item, int>>().WithInitialSize(8);
    auto pool = c->Resolve<MemoryPool<Item, int>>();
    int i = 0;
    for (auto _ : state) {
        auto item = pool->Spawn(++i);
        pool->Despawn(item);
    }
}
BENCHMARK(BM_PoolSpawnDespawn);

}  // namespace

BENCHMARK_MAIN();
