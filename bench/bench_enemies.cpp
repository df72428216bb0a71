// links: cobbleton_combat_enemies cobbleton_combat cobbleton_units cobbleton_world cobbleton_platform_engine cobbleton_platform_nav_engine
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/attack/AttackComponent.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/enemies/EnemyChaseSystems.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDeathSystems.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "combat/enemies/SpawnPointSystems.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"
#include "units/components/MovementAgentAspect.h"
#include "units/movement/MovementComponents.h"
#include "units/movement/MovementSystems.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

// Passed to ComputeStatistics at the bottom, which hands it one value for each repetition, so the
// "min" row appears only when the benchmarks run with repetitions. It starts from the first value
// and keeps the smaller at each step: {3, 1, 2} gives 1. An empty list gives 0, because front() on
// an empty vector is undefined.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

// Simulated seconds per update. Both benchmarks pass this constant however long an update really
// takes, so the simulation advances equally on fast and slow machines.
constexpr float DeltaTime = 1.0f / 60.0f;

// Spawn points waiting for their wave to die (awaiting, enemies alive), with the living count and
// the kill tracking of the death block; optionally one kill condition tracking.
struct Camps {
    Camps(int count, bool tracker) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Camps");
        auto stage = world->CreateSystemsGroup();
        // The three collaborators are null, so the spawn points below are set up to stay waiting.
        // A change that lets a wave come due has to supply them first.
        stage->AddSystem(std::make_shared<EnemySpawnPointSystem>(nullptr, nullptr, nullptr));
        // Added whatever the tracker argument says, so the two variants run the same systems and
        // differ only by the one tracker entity created at the end of the constructor.
        stage->AddSystem(std::make_shared<Ecs::Enemies::Conditions::KillEnemyConditionTrackSystem>());
        stage->AddSystem(std::make_shared<EnemyRespawnSystem>());
        world->AddSystemsGroup(1, stage);
        // One list holding a single default-made wave, built once before the loop and given to
        // each spawn point.
        auto waves = std::make_shared<std::vector<EnemyWaveData>>(1);
        for (int i = 0; i < count; ++i) {
            const Entity point = world->CreateEntity();
            EnemySpawnPointComponent data;
            data.id = "ESP_BENCH";
            data.waves = waves;
            data.cycles = 3;
            // Has to agree with the inner loop below, which creates two enemies for each point.
            // With 20 points that makes 40 living enemies.
            data.enemiesCount = 2;
            data.awaitPreviousWaveToDie = true;
            world->GetStash<EnemySpawnPointComponent>().Set(point, std::move(data));
            Ecs::Common::ProcessorComponent processor;
            processor.tick = 2;
            processor.maxTime = 3;
            world->GetStash<Ecs::Common::ProcessorComponent>().Set(point, std::move(processor));
            world->GetStash<Ecs::Common::Activation::IsActive>().Add(point);
            world->GetStash<CanSpawnWaveFlag>().Add(point);
            world->GetStash<CanSpawnAggressiveEnemiesFlag>().Add(point);
            world->GetStash<AwaitPreviousWaveDieFlag>().Add(point);
            for (int e = 0; e < 2; ++e) {
                const Entity enemy = world->CreateEntity();
                // The link runs from the enemy to its spawn point; the point itself is given only
                // a number, not a list of its enemies.
                world->GetStash<EnemySpawnPointTenant>().Set(enemy, {point});
                world->GetStash<EnemyUnitComponent>().Set(enemy, {});
            }
        }
        if (tracker) {
            const Entity owner = world->CreateEntity();
            Ecs::Enemies::Conditions::KillEnemyTracker tracked;
            tracked.state = std::make_shared<KillEnemyConditionState>();
            world->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Set(owner, std::move(tracked));
        }
    }
    // Disposes the world while the clock, loop and runtime still exist, since members are
    // destroyed only after this body has run.
    ~Camps() { world->Dispose(); }

    // Declaration order matters here: the loop is built from the clock and the runtime from the
    // loop. The world comes last, so it is the first member destroyed.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
};

void BM_WaitingSpawnPoints(benchmark::State& state) {
    // The first argument is the number of spawn points, the second turns the kill tracker on when
    // it is not 0. Construction lies outside the timed loop.
    Camps camps(static_cast<int>(state.range(0)), state.range(1) != 0);
    // Sixty updates, one simulated second, so that first-time work is over before allocations are
    // counted.
    for (int i = 0; i < 60; ++i) {
        camps.world->Update(DeltaTime);
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        camps.world->Update(DeltaTime);
    }
    // The growth of the counter since the warm-up, shared over the iterations: 500 allocations in
    // 250 iterations show as 2.
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// Used both to name the layer in the runtime and to put the floor objects on it, so the two cannot
// drift apart.
constexpr int GroundLayer = 8;

// Every collider of the stage file's "Ground" layer, placed where the stage puts it (the tiles and
// their children carry positions only), so that the path finder scans the stage's own floor.
void PlaceGround(const nlohmann::json& object, Kestrel::Engine::Vector3 parent, int& placed) {
    // Positions in the stage file are relative to the parent and are summed on the way down: a
    // child at (2, 0, 1) under a parent at (10, 0, 0) lands at (12, 0, 1). An object without a
    // position stays at its parent's. Rotation and scale are not read.
    Kestrel::Engine::Vector3 position = parent;
    if (const auto found = object.find("position"); found != object.end()) {
        position = position + Kestrel::Engine::Vector3((*found)[0].get<float>(), (*found)[1].get<float>(),
                                                       (*found)[2].get<float>());
    }
    if (object.value("layer", std::string()) == "Ground") {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", std::string()) != "BoxCollider") {
                continue;
            }
            const auto fields = component.value("fields", nlohmann::json::object());
            const auto size = fields.value("size", nlohmann::json::array({1, 1, 1}));
            // One new object per collider, not per stage object: an entry with two box colliders
            // yields two floor pieces at the same position. A collider without a size gets 1 by 1
            // by 1.
            auto& ground = Kestrel::Engine::GameObject::Create(object.value("name", std::string("Ground")));
            ground.SetLayer(GroundLayer);
            ground.GetTransform().SetPosition(position);
            ground.AddComponent<Kestrel::Engine::BoxCollider>().SetSize(
                {size[0].get<float>(), size[1].get<float>(), size[2].get<float>()});
            ++placed;
        }
    }
    // Runs whatever the object's own layer is, so ground nested under an object of another layer
    // is still found. It passes on the summed position, not the parent's.
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        PlaceGround(child, position, placed);
    }
}

// 100 goblins chasing the player over LOC_1's walkable graph (scanned from the stage's floor):
// the aggression countdown, movement process, destinations and the hit reaction of the enemy
// block, with five enemies hit each frame. The path finder's own step (the agents walking and
// searching) runs in the engine frame between the measured updates.
struct Chase {
    static constexpr int Enemies = 100;

    Chase() {
        runtime.GetTagsAndLayers().SetLayerName(GroundLayer, "Ground");
        std::ifstream file(std::string(COBBLETON_ASSETS_DIR) + "/stages/LOC_1.json");
        // A missing or malformed file makes parse throw, and "objects" must be present or at()
        // throws. Both happen before the world exists.
        const nlohmann::json stage = nlohmann::json::parse(file);
        int placed = 0;
        for (const auto& object : stage.at("objects")) {
            PlaceGround(object, {}, placed);
        }
        // Without floor there would be nothing to walk on and the timings would mean little, so
        // the set-up stops here.
        if (placed == 0) {
            throw std::runtime_error("LOC_1 has no ground");
        }
        // Has to come after the ground is placed, because the scan works from the colliders
        // present at that moment.
        auto& navigation = Kestrel::Engine::GameObject::Create("PathFinder").AddComponent<Kestrel::Nav::PathFinderComponent>();
        navigation.Scan();
        navigation.Finder().FinishScan();

        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Chase");
        auto stageGroup = world->CreateSystemsGroup();
        // Its one-frame stop and start marks go in the cleanup, as in the stage.
        stageGroup->AddInitializer(std::make_shared<Units::MovementInitializeSystem>());
        stageGroup->AddSystem(std::make_shared<AggressionEffectSystem>());
        stageGroup->AddSystem(std::make_shared<EnemyMovementProcessSystem>());
        stageGroup->AddSystem(std::make_shared<EnemyMovementDestinationSystem>());
        stageGroup->AddSystem(std::make_shared<EnemyDamageSystem>());
        world->AddSystemsGroup(1, stageGroup);

        auto& playerObject = Kestrel::Engine::GameObject::Create("Player");
        playerObject.GetTransform().SetPosition(PlayerAt(0));
        player = world->CreateEntity();
        // The same pointer goes into the player's TransformComponent, so moving the player through
        // it in Step() is what the systems see on the next update.
        playerTransform = &playerObject.GetTransform();
        world->GetStash<Ecs::Common::TransformComponent>().Set(player, {playerTransform});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(player, {{}, 1.8f, 0.5f});
        world->GetStash<TargetComponent>().Set(player, {});

        // On the start tile and the camp tile east of it, as the camp's waves stand.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-2, 26);
        std::uniform_real_distribution<float> z(-3, 7);
        for (int i = 0; i < Enemies; ++i) {
            auto& object = Kestrel::Engine::GameObject::Create("Goblin");
            // Braces evaluate from left to right, so x is drawn before z.
            object.GetTransform().SetPosition({x(random), 0, z(random)});
            Ecs::Common::UnitAgent agent;
            // The agent holds pointers to components that live on the game object, so the object
            // has to outlast the entity's use of them.
            agent.settings.seeker = &object.AddComponent<Kestrel::Nav::PathSeekerComponent>();
            agent.settings.aiPath = &object.AddComponent<Kestrel::Nav::PathFollowerComponent>();
            const Entity enemy = world->CreateEntity();
            world->GetStash<Ecs::Common::UnitAgent>().Set(enemy, std::move(agent));
            world->GetStash<Units::MovementComponent>().Set(enemy, {{}, 2.5f, false});
            world->GetStash<Ecs::Common::TransformComponent>().Set(enemy, {&object.GetTransform()});
            world->GetStash<Ecs::Common::PhysicsComponent>().Set(enemy, {{}, 1.6f, 0.4f});
            world->GetStash<Units::CurrentTileComponent>().Set(enemy, {});
            world->GetStash<EnemyUnitComponent>().Set(enemy, {});
            world->GetStash<TargetSeeker>().Set(enemy, {6, 9, 4});
            world->GetStash<AttackComponent>().Set(enemy, {0.7f, 0.8f, 45, 3});
            world->GetStash<TargetComponent>().Set(enemy, {});
            TargetComponent::UpdateTarget(*world, enemy, player);
            // Step() picks enemies by index, so this list must hold all of them before the first
            // step.
            enemies.push_back(enemy);
        }
        // Warm up: paths searched, every list at its steady size.
        for (int i = 0; i < 240; ++i) {
            Step();
            Frame();
        }
    }
    ~Chase() { world->Dispose(); }

    static Kestrel::Engine::Vector3 PlayerAt(int frame) {
        // Round the seam of the start and the camp tile, faster than a goblin walks.
        const float angle = static_cast<float>(frame) * 0.03f;
        // A circle of radius 3.5 round (14, 0, 2), starting at (17.5, 0, 2). Each frame covers
        // about 0.105 units, or 6.3 per simulated second, and a lap takes about 209 frames.
        return {14 + 3.5f * std::cos(angle), 0, 2 + 3.5f * std::sin(angle)};
    }
    // Before the measured update: the player runs its circle and five enemies are hit; every
    // 20th frame a tenth of them stand to attack (their state machine blocks the movement).
    void Step() {
        ++frame;
        playerTransform->SetPosition(PlayerAt(frame));
        auto& taken = world->GetStash<DamageTakenFrame>();
        // The window of five moves on by five each frame and wraps: frame 1 hits enemies 5 to 9,
        // frame 20 hits 0 to 4. Each enemy is hit once in 20 frames.
        for (int i = 0; i < 5; ++i) {
            taken.Set(enemies[static_cast<std::size_t>((frame * 5 + i) % Enemies)], {player});
        }
        if (frame % 20 == 0) {
            auto& blocks = world->GetStash<Units::MovementBlockFlag>();
            for (int i = 0; i < Enemies; ++i) {
                const Entity enemy = enemies[static_cast<std::size_t>(i)];
                // The standing tenth shifts by one each time: at frame 20 it is 9, 19 up to 99, at
                // frame 40 it is 8, 18 up to 98. The others lose the flag, so ten stand at once.
                if ((i + frame / 20) % 10 == 0) {
                    blocks.TryAdd(enemy);
                } else {
                    blocks.Remove(enemy);
                }
            }
        }
    }
    // The rest of the frame: the agents' own motion and the one-frame cleanup.
    void Frame() {
        // The benchmark loop repeats these three calls in the same order instead of calling this
        // method, because it times only the first. A change here belongs there too.
        world->Update(DeltaTime);
        world->CleanupUpdate(DeltaTime);
        loop.RunFrame(DeltaTime);
    }

    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
    Entity player;
    Kestrel::Engine::Transform* playerTransform = nullptr;
    std::vector<Entity> enemies;
    int frame = 0;
};

void BM_EnemiesChasingOnTheFirstStage(benchmark::State& state) {
    Chase chase;
    auto& movements = chase.world->GetStash<Units::MovementComponent>();
    std::size_t moving = 0;
    const std::size_t before = BenchSupport::Allocations();
    std::size_t measured = 0;
    for (auto _ : state) {
        // Kept outside the clock and the allocation snapshot below, so moving the player and
        // marking hits is not charged to the systems.
        chase.Step();
        const std::size_t start = BenchSupport::Allocations();
        const auto began = std::chrono::steady_clock::now();
        chase.world->Update(DeltaTime);
        const auto ended = std::chrono::steady_clock::now();
        measured += BenchSupport::Allocations() - start;
        // With UseManualTime the reported time comes from this value alone, in seconds, so it must
        // be set in each iteration.
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        chase.world->CleanupUpdate(DeltaTime);
        chase.loop.RunFrame(DeltaTime);
        for (const Entity enemy : chase.enemies) {
            // Sampled after the engine frame and summed over all enemies; 45,000 over 500 frames
            // would show as 90.
            moving += movements.Get(enemy).isMoving ? 1 : 0;
        }
    }
    // How many walk on the graph in a frame (those standing to attack or at reach do not).
    state.counters["moving"] = static_cast<double>(moving) / static_cast<double>(state.iterations());
    // Counts only allocations made during the timed update, while the next counter also takes in
    // the step, the cleanup and the engine frame.
    state.counters["allocs/frame"] = static_cast<double>(measured) / static_cast<double>(state.iterations());
    state.counters["allocs/frame(all)"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

// Both variants use 20 spawn points, so the difference between their times is the cost of tracking
// one kill condition.
BENCHMARK(BM_WaitingSpawnPoints)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
// The iteration count is also chosen from the manual time, so a run lasts longer than its reported
// times add up to.
BENCHMARK(BM_EnemiesChasingOnTheFirstStage)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
