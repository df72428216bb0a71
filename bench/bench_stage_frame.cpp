// links: cobbleton_player
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/AddModifications.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "main/Player.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"

using namespace Kestrel::Engine;

namespace {

// Counts the engine's log lines, so that a frame that logs in the steady state shows.
class CountingLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType, std::string_view) override { ++lines; }
    void LogException(std::exception_ptr) override { ++lines; }
    std::size_t lines = 0;
};

// A data folder of an earlier run: the terms accepted and the first stage's comics seen, so no
// window of the first run stands over the stage and takes the stick.
std::filesystem::path EarlierRunData() {
    const auto dir = std::filesystem::temp_directory_path() / ("cobbleton-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Storage");
    std::ofstream(dir / "Storage" / "game-state.json") << R"({"privacyPolicy": {"isEulaAccepted": true}})";
    std::ofstream(dir / "Storage" / "data-version.json") << R"({"dataVersion": "1"})";
    std::filesystem::create_directories(dir / "Storage" / "stages");
    std::ofstream(dir / "Storage" / "stages" / "LOC_1.json")
        << R"({"state": {"type": "exploration", "id": "LOC_1", "shownComicsId": ["CO_INTRO", "CO_BRIDGE"]}})";
    return dir;
}

// The bundled pack booted as the cobbleton player boots it, in fixed steps, up to the first stage
// with the player's unit standing in it. A boot takes seconds: each case keeps its stage for the
// process, and the next case boots its own.
struct BootedStage {
    BootedStage() : data(EarlierRunData()) {
        Cobbleton::Player::PlayerOptions options;
        options.fixedStep = true;
        options.contentDir = COBBLETON_ASSETS_DIR;
        options.dataDir = data;
        player = std::make_unique<Cobbleton::Player::Player>(std::move(options));
        for (int frame = 0; frame < 1200 && !unit; ++frame) {
            Frame();
            if (auto ready = player->FirstStageWorld()) {
                world = ready;
                unit = ready->GetPlayerTransform();
            }
        }
        if (!unit) {
            throw std::runtime_error("no first stage with the player's unit within 1200 frames");
        }
    }
    virtual ~BootedStage() {
        // The world is the process's default one while it lives: it goes before the next boot.
        world->Dispose();
        world.reset();
        player.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    void Stick(float x, float y) { player->Events().Enqueue(StickEvent{"left", x, y}); }
    void Frame() {
        if (!player->RunFrame()) {
            throw std::runtime_error("a frame of the stage failed");
        }
    }
    Kestrel::Ecs::World& EcsWorld() { return world->Get(); }
    Vector3 Position() const { return unit->Position(); }

    std::filesystem::path data;
    std::unique_ptr<Cobbleton::Player::Player> player;
    std::shared_ptr<Cobbleton::Ecs::ICobbleWorld> world;
    Ref<Transform> unit;
};

// The start tile walked on the held stick, which turns a quarter every two seconds so that the unit
// keeps walking rather than standing against a wall.
struct WalkingStage : BootedStage {
    WalkingStage() {
        // Into the steady state: the walk started, what its first frames make is made.
        Hold(0);
        for (int warm = 0; warm < 600; ++warm) {
            Step();
        }
    }
    void Hold(int quarter) {
        static constexpr float directions[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        Stick(directions[quarter % 4][0], directions[quarter % 4][1]);
    }
    void Step() {
        if (frame % 120 == 119) {
            Hold(static_cast<int>(frame / 120 + 1));
        }
        Frame();
        ++frame;
    }
    long long frame = 0;
};

// The camp on the east tile: the player's unit, a bat in hand, fights off the first wave, and the
// second (a goblin, the chief and the archer, aggressive at once) stands around it. Then the unit
// keeps walking a small circle among the three while they swing, shoot and cast at it.
struct FightingStage : BootedStage {
    FightingStage()
        : enemies(EcsWorld().Filter().With<Cobbleton::Combat::EnemyUnitComponent>().Build()),
          players(EcsWorld().Filter().With<Cobbleton::Units::ControlledByPlayer>().Build()),
          transforms(EcsWorld().GetStash<Cobbleton::Ecs::Common::TransformComponent>()),
          health(EcsWorld().GetStash<Cobbleton::Combat::HealthComponent>()),
          dead(EcsWorld().GetStash<Cobbleton::Combat::IsDeadFlag>()),
          invincible(EcsWorld().GetStash<Cobbleton::Combat::InvincibleFlag>()) {
        for (int frame = 0; frame < 60; ++frame) {
            Frame();
        }
        for (const auto entity : players) {
            self = entity;
        }
        if (self.IsNull()) {
            throw std::runtime_error("no player entity");
        }
        // A bat of 5 damage, two swings a second.
        const auto request = Cobbleton::Ecs::Extensions::CreateOneFrameEntity(EcsWorld());
        EcsWorld().GetStash<Cobbleton::Combat::AddModifications>().Set(
            request, {self,
                      request,
                      {std::make_shared<Cobbleton::Combat::MeleeWeaponModification>(
                          5, 2.0f, 1.2f, 20, Cobbleton::Combat::AttachmentList{})}});
        Frame();
        // North of the east teleport's zone, then east onto the camp tile.
        Until(
            "north of the start", [&] { return Position().z > 3.5f; }, 600, [&] { Stick(0, 1); });
        Until(
            "on the camp tile", [&] { return Position().x > 15.5f; }, 600, [&] { Stick(1, 0); });
        Stick(0, 0);
        Until(
            "the first wave", [&] { return Living() == 2; }, 6 * 60, [] {});
        Until(
            "the first wave down", [&] { return Living() == 0; }, 60 * 60, [&] { SteerAtTheNearest(); });
        Stick(0, 0);
        Until(
            "the second wave", [&] { return Living() == 3; }, 10 * 60, [] {});
        // The player's answers land on nobody, so that the three stay; the player's unit is
        // healed whenever it falls below half, so that it stays in the fight.
        for (const auto enemy : enemies) {
            invincible.Set(enemy, {});
        }
        // Fifteen seconds of the fight before the benchmark's own warm-up: by then each enemy has
        // cast its skills and the first wave's drops are picked up, so that the measured frames
        // show the fight as it goes on, not the pools and tables its first casts fill.
        for (int frame = 0; frame < 15 * 60; ++frame) {
            Step();
        }
        frame = 0;
        hits = 0;
        heals = 0;
    }

    std::size_t Living() {
        std::size_t count = 0;
        for (const auto enemy : enemies) {
            count += dead.Has(enemy) ? 0 : 1;
        }
        return count;
    }
    Vector3 EnemyPosition(Kestrel::Ecs::Entity enemy) { return transforms.Get(enemy).Position(); }
    void SteerAtTheNearest() {
        float nearest = 1e9f;
        Vector3 to{};
        for (const auto enemy : enemies) {
            if (dead.Has(enemy)) {
                continue;
            }
            const Vector3 step = EnemyPosition(enemy) - Position();
            const float length = std::sqrt(step.x * step.x + step.z * step.z);
            if (length < nearest) {
                nearest = length;
                to = step;
            }
        }
        const bool walk = nearest < 1e9f && nearest > 1.0f;
        Stick(walk ? to.x / nearest : 0, walk ? to.z / nearest : 0);
    }
    template <class Done, class Steer>
    void Until(const char* what, Done done, int frames, Steer steer) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return;
            }
            steer();
            Frame();
        }
        throw std::runtime_error(std::string("not reached: ") + what);
    }

    // One frame: the stick towards a point that circles the enemies' middle at 1.2 m, a turn every
    // six seconds, so that the unit walks among them at a stroll.
    void Step() {
        Vector3 middle{};
        float count = 0;
        for (const auto enemy : enemies) {
            if (dead.Has(enemy)) {
                continue;
            }
            const Vector3 at = EnemyPosition(enemy);
            middle.x += at.x;
            middle.z += at.z;
            count += 1;
        }
        if (count > 0) {
            const float angle = static_cast<float>(frame) * (6.2831853f / 360.0f);
            const float x = middle.x / count + 1.2f * std::cos(angle) - Position().x;
            const float z = middle.z / count + 1.2f * std::sin(angle) - Position().z;
            const float length = std::sqrt(x * x + z * z);
            const float scale = length > 0.5f ? 1.0f / length : 2.0f;
            Stick(x * scale, z * scale);
        }
        auto& own = health.Get(self);
        if (own.currentHealth < own.maxHealth / 2) {
            own.currentHealth = own.maxHealth;
            ++heals;
        }
        const int before = own.currentHealth;
        Frame();
        hits += health.Get(self).currentHealth < before ? 1 : 0;
        ++frame;
    }

    Kestrel::Ecs::Filter& enemies;
    Kestrel::Ecs::Filter& players;
    Kestrel::Ecs::Stash<Cobbleton::Ecs::Common::TransformComponent>& transforms;
    Kestrel::Ecs::Stash<Cobbleton::Combat::HealthComponent>& health;
    Kestrel::Ecs::Stash<Cobbleton::Combat::IsDeadFlag>& dead;
    Kestrel::Ecs::Stash<Cobbleton::Combat::InvincibleFlag>& invincible;
    Kestrel::Ecs::Entity self;
    long long frame = 0;
    long long hits = 0;
    long long heals = 0;
};

std::unique_ptr<BootedStage> stage;

template <class T>
T& Stage() {
    if (auto* booted = dynamic_cast<T*>(stage.get())) {
        return *booted;
    }
    stage.reset();
    auto booted = std::make_unique<T>();
    T& result = *booted;
    stage = std::move(booted);
    return result;
}

}  // namespace

// One whole engine frame of the first stage (every system group, the UI, the tweens) with the
// player's unit walking on the held movement stick.
static void BM_StageFrameWithTheUnitWalking(benchmark::State& state) {
    WalkingStage& booted = Stage<WalkingStage>();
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

// One whole exploration frame of the first stage with every system of the stage list at work: the
// player's unit walking on the stick among the camp's second wave, which fights it (melee swings,
// the archer's arrows, the chief's skills), the HUD and the sound running. 1,000 frames measured
// after 100 of warm-up.
static void BM_StageFrameWithThreeEnemiesFightingTheWalkingUnit(benchmark::State& state) {
    FightingStage& booted = Stage<FightingStage>();
    for (int warm = 0; warm < 100; ++warm) {
        booted.Step();
    }
    auto counting = std::make_shared<CountingLogHandler>();
    auto previous = Debug::SetHandler(counting);
    const long long hitsBefore = booted.hits;
    const std::size_t allocationsBefore = BenchSupport::Allocations();
    std::size_t allocatingFrames = 0;
    std::size_t fewestLiving = 3;
    double walked = 0;
    Vector3 last = booted.Position();
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        booted.Step();
        allocatingFrames += BenchSupport::Allocations() != before ? 1 : 0;
        const Vector3 now = booted.Position();
        walked += std::sqrt((now.x - last.x) * (now.x - last.x) + (now.z - last.z) * (now.z - last.z));
        last = now;
        fewestLiving = std::min(fewestLiving, booted.Living());
    }
    const std::size_t allocations = BenchSupport::Allocations() - allocationsBefore;
    Debug::SetHandler(previous);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
    state.counters["logs/frame"] = static_cast<double>(counting->lines) / iterations;
    state.counters["walked/s"] = walked * 60.0 / iterations;
    state.counters["hits taken/s"] = static_cast<double>(booted.hits - hitsBefore) * 60.0 / iterations;
    state.counters["fewest enemies"] = static_cast<double>(fewestLiving);
}
BENCHMARK(BM_StageFrameWithThreeEnemiesFightingTheWalkingUnit)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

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
