// links: cobbleton_analytics_service
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "analytics/service/AnalyticsService.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/json/Json.h"

namespace {

using namespace Kestrel;
using namespace Kestrel::Analytics;

// Fixed answers, one object shared by the network and the service, so both see the same limits for
// the whole run.
struct Settings final : IAnalyticsSettings {
    std::string Url() const override { return "https://backend.example/events"; }
    std::string ProfileUrl() const override { return "https://backend.example/profile/u1"; }
    Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const override { return {}; }
    int MaxEventCount() const override { return 10; }
    float RetryDelay() const override { return 3; }
};

struct Tracker final : IPerformanceTracker {
    Analytics::Metadata Metadata() override { return {}; }
    Performance GetPerformance() override { return Performance{60, 0, 0, 80, Engine::BatteryStatus::Full}; }
};

struct Closing final : AnalyticsEvent {
    std::string_view Name() const override { return "Game Close"; }
};

// Send of one event: game time and performance stamped, wrapped, converted and queued. No client:
// the session is over before it starts, so no pump runs and only the queueing is measured.
void BM_SendOneEvent(benchmark::State& state) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop(clock);
    const auto folder = std::filesystem::temp_directory_path() / "cobbleton-bench-analytics";
    CancellationTokenSource session;
    session.Cancel();
    const auto settings = std::make_shared<Settings>();
    // Builds a complete network and service pair and returns only the service, which is handed the
    // network. It captures by reference, so each call reuses the same folder, settings and already
    // cancelled session, and both storages write under that one folder.
    const auto make = [&] {
        auto network = std::make_shared<AnalyticsNetwork>(
            nullptr, settings, std::make_shared<PersistentStorage<AnalyticsNetworkQueue>>(folder),
            std::make_shared<KestrellyticEventDataFactory>(), session.Token());
        auto service = std::make_shared<AnalyticsService>(
            std::make_shared<PersistentStorage<AnalyticsProfile>>(folder), network, settings, nullptr,
            std::make_shared<AnalyticsGameTimeProcessor>(), std::make_shared<Tracker>());
        // Initialisation comes before the first Send and before performance stamping is switched
        // on. What it returns is held until the lambda ends and is not looked at.
        auto initialized = service->Initialize("user-1", false);
        service->AllowSendPerformanceInfo(true);
        return service;
    };
    auto service = make();
    std::size_t sent = 0;
    for (auto _ : state) {
        service->Send(std::make_shared<Closing>());
        // Nothing drains the queue, so the service is replaced after 10,000 sends to bound its
        // growth, with the timer stopped while the new one is built. A run of 25,000 iterations
        // rebuilds twice, after sends 10,000 and 20,000.
        if (++sent == 10000) {
            state.PauseTiming();
            service = make();
            sent = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SendOneEvent);

// The game-time processor's frame tick.
void BM_GameTimeTick(benchmark::State& state) {
    // The benchmark keeps its own reference to the profile given to the processor, because the
    // accumulated time is read back through it after each tick.
    auto profile = std::make_shared<AnalyticsProfile>();
    AnalyticsGameTimeProcessor processor;
    processor.Initialize(profile);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        processor.Advance(1.0f / 60);
        benchmark::DoNotOptimize(profile->aggregatedGameTime);
    }
    // This is the total for the whole run, not a figure per tick, so a single allocation still
    // shows however many iterations there were.
    state.counters["allocations"] = static_cast<double>(BenchSupport::Allocations() - before);
}
BENCHMARK(BM_GameTimeTick);

// The frame-rate counter's frame tick.
void BM_FPSCounterTick(benchmark::State& state) {
    FPSCounter counter(0.3f);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // Both arguments are the same sixtieth of a second, a steady 60 frames per second.
        counter.Advance(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(counter.FPS());
    }
    state.counters["allocations"] = static_cast<double>(BenchSupport::Allocations() - before);
}
BENCHMARK(BM_FPSCounterTick);

}  // namespace

BENCHMARK_MAIN();
