// links: cobbleton_platform_tween
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/tween/Tweens.h"

using namespace Kestrel;

#include "AllocationCounter.h"

// One frame advancing N endless tweens (the steady state of idle spins and bounces).
static void BM_FrameWithRunningTweens(benchmark::State& state) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop(clock);
    Engine::FrameDriver driver(loop, clock);
    Tween::TweenManager manager(loop);
    // Sized once and never grown, because each tween's getter and setter hold a reference to one
    // element; a reallocation would leave them dangling.
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (auto& value : values) {
        Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5f)
            .SetEase(Tween::Ease::InOutBack)
            .SetLoops(-1, Tween::LoopType::Yoyo);
    }
    // One frame runs before the allocation count is read, so work done in the tweens' first frame
    // stays out of it.
    driver.RunFrame();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        driver.RunFrame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(values.data());
    // Counts one item per tween per frame: 500 frames with 1000 tweens make 500,000 items, so the
    // rate reads as tween updates per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000)->Arg(10000);

// Creating a tween and letting it run to its end (a short fade).
static void BM_ShortTweenLifetime(benchmark::State& state) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop(clock);
    Engine::FrameDriver driver(loop, clock, 0.1f);
    Tween::TweenManager manager(loop);
    float value = 0;
    for (auto _ : state) {
        Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.2f);
        // Two frames of 0.1 seconds cover the tween's 0.2, so each iteration sees one tween
        // through from creation to its end.
        driver.RunFrames(2);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_ShortTweenLifetime);

BENCHMARK_MAIN();
