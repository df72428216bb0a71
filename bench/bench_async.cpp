// links: cobbleton_platform_async
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"

#include "AllocationCounter.h"
#include "Ratios.h"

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

enum class Kind { Yield, YieldWithoutToken, NextFrame, Delay, WaitUntil };

// Each waits again and again (yields, next frames) or once for ever (delays, predicates) until
// cancelled.
Task<> Yielding(CancellationToken token) {
    while (true) {
        co_await Yield(token);
    }
}

// Until the source is cancelled, with waits that cannot be.
Task<> YieldingWithoutToken(CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        co_await Yield();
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
        case Kind::YieldWithoutToken:
            return YieldingWithoutToken(std::move(token));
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
    loop.driver.RunFrame();
}

void BM_FrameWithPendingYields(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::Yield);
}
void BM_FrameWithPendingYieldsWithoutToken(benchmark::State& state) {
    FrameWithPendingWaits(state, Kind::YieldWithoutToken);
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
BENCHMARK(BM_FrameWithPendingYields)->Arg(1000)->Arg(10000)->Repetitions(5);
BENCHMARK(BM_FrameWithPendingYieldsWithoutToken)->Arg(10000)->Repetitions(5);
BENCHMARK(BM_FrameWithPendingNextFrames)->Arg(1000)->Arg(10000)->Repetitions(5);
BENCHMARK(BM_FrameWithPendingDelays)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithPendingWaitUntils)->Arg(1000)->Arg(10000);

// The reference: a minimal coroutine scheduler with the loop's seven points, each a vector of
// handles swapped and resumed in order; a wait is a handle pushed onto a point's vector.
class MinimalScheduler {
public:
    void RunFrame() {
        for (auto& queue : queues_) {
            if (queue.empty()) {
                continue;
            }
            std::swap(queue, serving_);
            for (auto handle : serving_) {
                handle.resume();
            }
            serving_.clear();
        }
    }
    void Post(std::size_t point, std::coroutine_handle<> handle) { queues_[point].push_back(handle); }

private:
    std::array<std::vector<std::coroutine_handle<>>, 7> queues_;
    std::vector<std::coroutine_handle<>> serving_;
};

struct MinimalTask {
    struct promise_type {
        MinimalTask get_return_object() {
            return MinimalTask{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    explicit MinimalTask(std::coroutine_handle<promise_type> handle) : handle(handle) {}
    MinimalTask(MinimalTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    MinimalTask(const MinimalTask&) = delete;
    ~MinimalTask() {
        if (handle) {
            handle.destroy();
        }
    }
    std::coroutine_handle<promise_type> handle;
};

struct MinimalYield {
    MinimalScheduler* scheduler;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { scheduler->Post(3, handle); }
    void await_resume() const noexcept {}
};

MinimalTask MinimalYielding(MinimalScheduler* scheduler, const bool* stop) {
    while (!*stop) {
        co_await MinimalYield{scheduler};
    }
}

void BM_ReferenceFrameWithPendingYields(benchmark::State& state) {
    MinimalScheduler scheduler;
    bool stop = false;
    std::vector<MinimalTask> tasks;
    for (int64_t i = 0; i < state.range(0); ++i) {
        tasks.push_back(MinimalYielding(&scheduler, &stop));
    }
    for (int i = 0; i < 100; ++i) {
        scheduler.RunFrame();
    }
    for (auto _ : state) {
        scheduler.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stop = true;
    scheduler.RunFrame();
}
BENCHMARK(BM_ReferenceFrameWithPendingYields)->Arg(1000)->Arg(10000)->Repetitions(5);

// Our frame with `range(0)` pending waits of one kind against the minimal scheduler's frame with
// as many yields, timed alternately within each iteration (which goes first alternates too), so
// that both see the same machine load; the figure is the median of the per-iteration ratios.
// 1,000 waits of each fit in one core's cache together; at 10,000 the two sets of coroutine
// frames evict each other, which slows the reference more than it slows the loop, so the
// separate runs above are the fairer figure there.
double Median(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::vector<std::pair<std::string, double>>& PairedRatios() {
    static std::vector<std::pair<std::string, double>> ratios;
    return ratios;
}

void PendingWaitsVsReference(benchmark::State& state, Kind kind, const char* name) {
    const auto count = state.range(0);
    Loop loop;
    CancellationTokenSource source;
    bool flag = false;
    std::vector<Task<>> tasks;
    MinimalScheduler scheduler;
    bool stop = false;
    std::vector<MinimalTask> reference;
    for (int64_t i = 0; i < count; ++i) {
        tasks.push_back(Waiting(kind, source.Token(), &flag));
        reference.push_back(MinimalYielding(&scheduler, &stop));
    }
    for (int i = 0; i < 100; ++i) {
        loop.driver.RunFrame();
        scheduler.RunFrame();
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    ours.reserve(1 << 16);
    theirs.reserve(1 << 16);
    using Clock = std::chrono::steady_clock;
    bool oursFirst = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (oursFirst) {
            loop.driver.RunFrame();
        } else {
            scheduler.RunFrame();
        }
        const auto middle = Clock::now();
        if (oursFirst) {
            scheduler.RunFrame();
        } else {
            loop.driver.RunFrame();
        }
        const auto end = Clock::now();
        const double first = std::chrono::duration<double, std::nano>(middle - start).count();
        const double second = std::chrono::duration<double, std::nano>(end - middle).count();
        ours.push_back(oursFirst ? first : second);
        theirs.push_back(oursFirst ? second : first);
        oursFirst = !oursFirst;
    }
    std::vector<double> ratios(ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ratios[i] = ours[i] / theirs[i];
    }
    const double ratio = Median(ratios);
    const auto per = static_cast<double>(count);
    state.counters["ours ns/wait"] = Median(ours) / per;
    state.counters["ref ns/wait"] = Median(theirs) / per;
    state.counters["ratio"] = ratio;
    // The library runs a benchmark more than once to size it: the last run counts.
    const std::string line = std::string(name) + "/" + std::to_string(count);
    auto& lines = PairedRatios();
    auto found = std::find_if(lines.begin(), lines.end(), [&](const auto& entry) { return entry.first == line; });
    if (found != lines.end()) {
        found->second = ratio;
    } else {
        lines.emplace_back(line, ratio);
    }
    source.Cancel();
    loop.driver.RunFrame();
    stop = true;
    scheduler.RunFrame();
}

void BM_PendingYieldsVsReference(benchmark::State& state) {
    PendingWaitsVsReference(state, Kind::Yield, "pending Yield");
}
void BM_PendingYieldsWithoutTokenVsReference(benchmark::State& state) {
    PendingWaitsVsReference(state, Kind::YieldWithoutToken, "pending Yield, uncancellable token");
}
void BM_PendingNextFramesVsReference(benchmark::State& state) {
    PendingWaitsVsReference(state, Kind::NextFrame, "pending NextFrame");
}
BENCHMARK(BM_PendingYieldsVsReference)->Arg(1000);
BENCHMARK(BM_PendingYieldsWithoutTokenVsReference)->Arg(1000);
BENCHMARK(BM_PendingNextFramesVsReference)->Arg(1000);

void BM_ReferenceEmptyFrame(benchmark::State& state) {
    MinimalScheduler scheduler;
    for (auto _ : state) {
        scheduler.RunFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceEmptyFrame)->Repetitions(5);

// The loop with nothing pending, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    Loop loop;
    for (auto _ : state) {
        loop.driver.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Repetitions(5);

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
    // At most the benchmark coroutine's own frame (none once a frame of its size has been freed).
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - before));
    benchmark::DoNotOptimize(run.IsCompleted());
}
BENCHMARK(BM_AwaitCompletedTask);

// Calling a coroutine that completes at once and awaiting it: its frame comes back to the frames'
// pool at the end of each call, and the next call takes it.
Task<> CallAndAwait(benchmark::State& state) {
    for (auto _ : state) {
        auto task = Ready(2);
        const int value = co_await std::move(task);
        benchmark::DoNotOptimize(value);
    }
}

void BM_CallAndAwaitImmediateCoroutine(benchmark::State& state) {
    const std::size_t before = BenchSupport::Allocations();
    auto run = CallAndAwait(state);
    state.counters["allocations_per_call"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(run.IsCompleted());
}
BENCHMARK(BM_CallAndAwaitImmediateCoroutine);

}  // namespace

int main(int argc, char** argv) {
    const int result = BenchSupport::RunWithRatios(
        argc, argv,
        {{"BM_FrameWithPendingYields/1000", "BM_ReferenceFrameWithPendingYields/1000"},
         {"BM_FrameWithPendingYields/10000", "BM_ReferenceFrameWithPendingYields/10000"},
         {"BM_FrameWithPendingYieldsWithoutToken/10000", "BM_ReferenceFrameWithPendingYields/10000"},
         {"BM_FrameWithPendingNextFrames/10000", "BM_ReferenceFrameWithPendingYields/10000"},
         {"BM_EmptyFrame", "BM_ReferenceEmptyFrame"}});
    if (!PairedRatios().empty()) {
        std::printf("\nAlternating with the minimal scheduler, median of per-frame ratios (target <= 2.00):\n");
        for (const auto& [line, ratio] : PairedRatios()) {
            std::printf("  %-44s %5.2f\n", line.c_str(), ratio);
        }
    }
    return result;
}
