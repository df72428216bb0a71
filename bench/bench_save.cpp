// links: cobbleton_app cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "SaveFixture.h"
#include "analytics/api/IAnalyticsService.h"
#include "app/logging/Logger.h"
#include "app/saves/SnapshotService.h"
#include "platform/bytes/Gzip.h"
#include "platform/ecs/World.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "quests/InertQuests.h"
#include "world/CobbleWorld.h"
#include "world/database/SaveSystem.h"
#include "world/systems/WorldSystemGroup.h"

using namespace Cobbleton;

namespace {

namespace Net = Kestrel::NetworkClient;

// An upload that has completed; the game-state API below gzips the body as the handler chain does.
class DoneUpload final : public Net::IRequestHandler {
public:
    // Status, success and task agree from the start: the upload is complete, it succeeded, and its
    // task already holds a result, so a waiter has nothing left to wait for. That result is a null
    // response, so this handler suits callers that do not read the response body.
    Net::Status Status() const override { return Net::Status::Complete; }
    bool IsSuccess() const override { return true; }
    Kestrel::Task<std::shared_ptr<const Net::IResponse>> CompleteTask() const override {
        return Kestrel::Task<std::shared_ptr<const Net::IResponse>>::FromResult(nullptr);
    }
    void Cancel() override {}
    void Dispose() override {}
};

class GzipStateApi final : public Kestrel::Backend::IBackendStateApi {
public:
    Kestrel::Task<std::string> GetState(Kestrel::CancellationToken) override {
        return Kestrel::Task<std::string>::FromResult(std::string());
    }
    std::shared_ptr<Net::IRequestHandler> SaveState(std::string gameState,
                                                    Kestrel::CancellationToken) override {
        // The compression runs inside the call, before the handler is returned, so its cost falls
        // on whichever thread asks for the upload. Each save overwrites the size, which makes
        // gzip_MB the size of the last upload and not a sum.
        compressedBytes = Kestrel::Gzip::Compress(Kestrel::AsBytes(gameState)).size();
        return std::make_shared<DoneUpload>();
    }
    std::size_t compressedBytes = 0;
};

class NoAnalytics final : public Kestrel::Analytics::IAnalyticsService {
public:
    Kestrel::Task<> Initialize(std::string, bool) override { return Kestrel::Task<>::CompletedTask(); }
    Kestrel::Task<> SendPermanentProfile(std::string, std::string) override {
        return Kestrel::Task<>::CompletedTask();
    }
    void SendProfileUpdate(std::string, std::string) override {}
    void AllowSendPerformanceInfo(bool) override {}
    void Send(std::shared_ptr<Kestrel::Analytics::AnalyticsEvent>) override {}
    void OnStateCommit() override {}
};

// Keeps a copy of the latest message and drops the earlier ones; the benchmark compares it once,
// after the loop.
class Lines final : public Kestrel::IClientLogger {
public:
    void Log(std::string_view message) override { last = message; }
    std::string last;
};

class NoReload final : public Kestrel::IAppReloader {
public:
    void Reload() override {}
};

// One quest save request on the 10 MB, 200-chunk save: every chunk written, the compact snapshot
// taken, its upload's gzip and the log line.
void BM_SaveTrigger(benchmark::State& state) {
    auto& fixture = BenchSave::Fixture();
    // The engine runtime whose focus event the save system listens to.
    auto clock = std::make_shared<Kestrel::Engine::ManualClock>();
    // The runtime takes the address of events, and events takes the loop, so they are declared in
    // that order. Destruction runs backwards and takes the runtime down while both still exist.
    Kestrel::Engine::FrameLoop loop(clock);
    Kestrel::Engine::PlatformEvents events(loop);
    Kestrel::Engine::Runtime runtime(loop, {}, &events);
    auto api = std::make_shared<GzipStateApi>();
    auto quests = std::make_shared<Quest::InertQuestService>();
    auto lines = std::make_shared<Lines>();
    auto world = std::make_shared<Kestrel::Ecs::World>("Bench World");
    auto cobble = std::make_shared<Ecs::CobbleWorld>(world);
    auto stage = std::make_shared<Stages::CurrentStageProvider>();
    Kestrel::CancellationTokenSource session;
    // The snapshot service and the save system receive the same fixture storage, so the snapshot
    // is taken from the storage the chunks are written to.
    auto snapshots = std::make_shared<App::SnapshotService>(std::make_shared<NoReload>(), fixture.storage,
                                                            api, nullptr, session.Token());
    auto saveSystem = std::make_shared<Ecs::Database::SaveSystem>(
        fixture.storage, std::make_shared<NoAnalytics>(), quests,
        std::make_shared<App::Logger>(cobble, lines, stage), snapshots);
    // The save system goes in as the one late system; the other four lists are empty, so no other
    // system adds to the measurement.
    cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{saveSystem},
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
    // One frame runs before timing, which keeps first-update work of the new group out of the
    // loop.
    world->Update(0.02f);
    for (auto _ : state) {
        // No world update happens inside the loop, so the time measured is what the event's
        // handlers do before Raise returns.
        quests->OnSaveRequested().Raise();
    }
    // The text must match the logged line exactly. If no save ran, or another message came last,
    // the benchmark reports an error in place of a timing for work that was not done.
    if (lines->last != "Сохранение по причине: Запрос сохранения из квеста") {
        state.SkipWithError("the save was not logged");
    }
    // Throughput counts the uncompressed save: 9 iterations over 10 MB give about 90 MB. The two
    // counters below use decimal megabytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.totalBytes));
    state.counters["MB"] = static_cast<double>(fixture.totalBytes) / 1e6;
    state.counters["gzip_MB"] = static_cast<double>(api->compressedBytes) / 1e6;
    world->Dispose();
}
// The iteration count is fixed because one save is already long, and real time is used so that
// waiting on the disk or on other threads counts too.
BENCHMARK(BM_SaveTrigger)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
