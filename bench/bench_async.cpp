// links: cobbleton_platform_async
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"

#include "AllocationCounter.h"

using namespace Kestrel;
using Engine::FrameDriver;
using Engine::FrameLoop;
using Engine::ManualClock;

namespace {

struct Loop {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FrameLoop loop{clock};
    FrameDriver driver{loop, clock};
};

enum class Kind { Yield, NextFrame, Delay, WaitUntil };

// Each waits again and again (yields, next frames) or once for ever (delays, predicates) until
// cancelled.
Task<> Yielding(CancellationToken token) {
    while (true) {
        co_await Yield(token);
    }
}

Task<> NextFrames(CancellationToken token) {
    while (true) {
        co_await NextFrame(token);
    }
}

Task<> Delaying(CancellationToken token) {
    co_await Delay(1'000'000'000, token);
}

Task<> WaitingUntil(CancellationToken token, const bool* flag) {
    auto ready = [flag] { return *flag; };
    co_await WaitUntil(ready, token);
}

Task<> Waiting(Kind kind, CancellationToken token, const bool* flag) {
    switch (kind) {
        case Kind::Yield:
            return Yielding(std::move(token));
        case Kind::NextFrame:
            return NextFrames(std::move(token));
        case Kind::Delay:
            return Delaying(std::move(token));
        case Kind::WaitUntil:
            break;
    }
    return WaitingUntil(std::move(token), flag);
}

// The cost of one frame with `range(0)` waits of one kind pending, and what it allocates.
void FrameWithPendingWaits(benchmark::State& state, Kind kind) {
    Loop loop;
    CancellationTokenSource source;
    bool flag = false;
    std::vector<Task<>> tasks;
    for (int64_t i = 0; i < state.range(0); ++i) {
        tasks.push_back(Waiting(kind, source.Token(), &flag));
    }
    // Let the loop's queues reach their steady size.
    loop.driver.RunFrames(100);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        loop.driver.RunFrame();
    }
    const std::size_t allocations = BenchSupport::Allocations() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    source.Cancel();
}

void BM_FrameWithPendingYields(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::Yield);
}
void BM_FrameWithPendingNextFrames(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::NextFrame);
}
void BM_FrameWithPendingDelays(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::Delay);
}
void BM_FrameWithPendingWaitUntils(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::WaitUntil);
}
BENCHMARK(BM_FrameWithPendingYields)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithPendingNextFrames)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithPendingDelays)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithPendingWaitUntils)->Arg(1000)->Arg(10000);

// The loop with nothing pending, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    Loop loop;
    for (auto _ : state) {
        loop.driver.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame);

Task<int> Ready(int value) {
    co_return value;
}

Task<> AwaitCompleted(benchmark::State& state, Task<int> ready) {
    for (auto _ : state) {
        const int value = co_await ready;
        benchmark::DoNotOptimize(value);
    }
}

// Awaiting a task that has already completed: no suspension, no allocation.
void BM_AwaitCompletedTask(benchmark::State& state) {
    auto ready = Ready(1);
    const std::size_t before = BenchSupport::Allocations();
    auto run = AwaitCompleted(state, ready);
    // The one allocation is the benchmark coroutine's own frame.
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - before));
    benchmark::DoNotOptimize(run.IsCompleted());
}
BENCHMARK(BM_AwaitCompletedTask);

// Calling a coroutine that completes at once and awaiting it: one frame allocation per call.
Task<> CallAndAwait(benchmark::State& state) {
    for (auto _ : state) {
        auto task = Ready(2);
        const int value = co_await std::move(task);
        benchmark::DoNotOptimize(value);
    }
}

void BM_CallAndAwaitImmediateCoroutine(benchmark::State& state) {
    auto run = CallAndAwait(state);
    benchmark::DoNotOptimize(run.IsCompleted());
}
BENCHMARK(BM_CallAndAwaitImmediateCoroutine);

}  // namespace

BENCHMARK_MAIN();
