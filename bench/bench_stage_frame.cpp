// links: cobbleton_player
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "AllocationCounter.h"
#include "main/Player.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "world/ICobbleWorld.h"

using namespace Kestrel::Engine;

namespace {

// Counts the engine's log lines, so that a frame that logs in the steady state shows.
class CountingLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType, std::string_view) override { ++lines; }
    void LogException(std::exception_ptr) override { ++lines; }
    std::size_t lines = 0;
};

// A data folder of an earlier run: the terms accepted, so no window of the first run stands over
// the stage and takes the stick.
std::filesystem::path EarlierRunData() {
    const auto dir = std::filesystem::temp_directory_path() / ("cobbleton-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Storage");
    std::ofstream(dir / "Storage" / "game-state.json") << R"({"privacyPolicy": {"isEulaAccepted": true}})";
    std::ofstream(dir / "Storage" / "data-version.json") << R"({"dataVersion": "1"})";
    return dir;
}

// The bundled pack booted as the cobbleton player boots it, in fixed steps, up to the first stage
// with the player's unit standing in it. Booted once for the process: a boot takes seconds.
struct BootedStage {
    BootedStage() : data(EarlierRunData()) {
        Cobbleton::Player::PlayerOptions options;
        options.fixedStep = true;
        options.contentDir = COBBLETON_ASSETS_DIR;
        options.dataDir = data;
        player = std::make_unique<Cobbleton::Player::Player>(std::move(options));
        for (int frame = 0; frame < 1200 && !unit; ++frame) {
            if (!player->RunFrame()) {
                throw std::runtime_error("the boot failed");
            }
            if (auto ready = player->FirstStageWorld()) {
                world = ready;
                unit = ready->GetPlayerTransform();
            }
        }
        if (!unit) {
            throw std::runtime_error("no first stage with the player's unit within 1200 frames");
        }
        // Into the steady state: the walk started, what its first frames make is made.
        Hold(0);
        for (int warm = 0; warm < 600; ++warm) {
            Step();
        }
    }

    void Hold(int quarter) {
        static constexpr float directions[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        player->Events().Enqueue(StickEvent{"left", directions[quarter % 4][0], directions[quarter % 4][1]});
    }
    void Step() {
        if (frame % 120 == 119) {
            Hold(frame / 120 + 1);
        }
        if (!player->RunFrame()) {
            throw std::runtime_error("a frame of the stage failed");
        }
        ++frame;
    }
    ~BootedStage() {
        world.reset();
        player.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    std::filesystem::path data;
    std::unique_ptr<Cobbleton::Player::Player> player;
    std::shared_ptr<Cobbleton::Ecs::ICobbleWorld> world;
    Ref<Transform> unit;
    long long frame = 0;
};

std::unique_ptr<BootedStage> stage;

BootedStage& Stage() {
    if (!stage) {
        stage = std::make_unique<BootedStage>();
    }
    return *stage;
}

}  // namespace

// One whole engine frame of the first stage (every system group, the UI, the tweens) with the
// player's unit walking on the held movement stick; the stick turns a quarter every two seconds,
// so that the unit keeps walking rather than standing against a wall.
static void BM_StageFrameWithTheUnitWalking(benchmark::State& state) {
    BootedStage& booted = Stage();
    auto counting = std::make_shared<CountingLogHandler>();
    auto previous = Debug::SetHandler(counting);
    const std::size_t allocationsBefore = BenchSupport::Allocations();
    // Frames that allocate at all: the periodic work shows apart from a per-frame cost.
    std::size_t allocatingFrames = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        booted.Step();
        allocatingFrames += BenchSupport::Allocations() != before ? 1 : 0;
    }
    const std::size_t allocations = BenchSupport::Allocations() - allocationsBefore;
    Debug::SetHandler(previous);
    // Outside the timed loop: the path of one more second, as a check that the unit walks.
    double walked = 0;
    if (booted.unit) {
        Vector3 last = booted.unit->Position();
        for (int check = 0; check < 60; ++check) {
            booted.Step();
            const Vector3 now = booted.unit->Position();
            walked += std::sqrt((now.x - last.x) * (now.x - last.x) + (now.z - last.z) * (now.z - last.z));
            last = now;
        }
    } else {
        state.SkipWithError("the player's unit is gone");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames) / iterations;
    state.counters["logs/frame"] = static_cast<double>(counting->lines) / iterations;
    state.counters["walked/s"] = walked;
}
BENCHMARK(BM_StageFrameWithTheUnitWalking)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stage.reset();
    return 0;
}
