// links: cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"

using namespace Kestrel::Engine;

// The cost of one frame with nothing registered: the loop's own overhead.
static void BM_EmptyFrame(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    FrameLoop loop(clock);
    FrameDriver driver(loop, clock);
    for (auto _ : state) {
        driver.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame);

// A frame serving N continuations that repost themselves each frame (the shape of polled waits).
static void BM_FrameWithRepostingContinuations(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    FrameLoop loop(clock);
    FrameDriver driver(loop, clock);
    struct Waiter {
        FrameLoop* loop;
        static void Invoke(void* raw) {
            auto* self = static_cast<Waiter*>(raw);
            self->loop->Post(FramePoint::Update, FrameCallback{&Invoke, raw});
        }
    };
    std::vector<Waiter> waiters(static_cast<std::size_t>(state.range(0)), Waiter{&loop});
    for (auto& waiter : waiters) {
        loop.Post(FramePoint::Update, FrameCallback{&Waiter::Invoke, &waiter});
    }
    for (auto _ : state) {
        driver.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRepostingContinuations)->Arg(10000);

BENCHMARK_MAIN();
