// links: cobbleton_combat cobbleton_units cobbleton_units_death cobbleton_world cobbleton_platform_engine
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/attack/AttackComponent.h"
#include "combat/battlestate/BattleStateSystems.h"
#include "combat/death/LethalDamageSystems.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/HealthRegenerationComponent.h"
#include "combat/health/HealthSystems.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/targeting/TargetingSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "units/collision/CollisionComponents.h"
#include "units/death/UnitDeathSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;
using namespace Cobbleton;
using namespace Cobbleton::Combat;

// A statistic over the repetitions of a benchmark, so it matters when the run asks for
// repetitions. The smallest time is the one least disturbed by other load on the machine. The
// search starts from the first value, and an empty list gives 0.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

constexpr float DeltaTime = 1.0f / 60.0f;

// The player's unit with 100 hostile units in its detector, all within their aggression radius
// (so all chase it), and 500 wounded units regenerating; the update systems of targeting, battle
// state, the death block's members and regeneration.
struct Crowd {
    Crowd(int hostile, int regenerating) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Crowd");
        auto stage = world->CreateSystemsGroup();
        stage->AddSystem(std::make_shared<TargetAssignSystem>());
        stage->AddSystem(std::make_shared<TargetingSystem>());
        stage->AddSystem(std::make_shared<BattleStateTrackSystem>());
        stage->AddSystem(std::make_shared<BattleStateSystem>());
        stage->AddSystem(std::make_shared<PlayerBattleStateTrackSystem>());
        stage->AddSystem(std::make_shared<LethalDamageSystem>());
        stage->AddSystem(std::make_shared<Units::UnitDeathSystem>());
        stage->AddSystem(std::make_shared<HealthRegenerationSystem>(nullptr));
        world->AddSystemsGroup(1, stage);

        // Two bare entities serve as the teams: units refer to them through TeamComponent, and the
        // player's differs from the enemies'.
        const Entity ours = world->CreateEntity();
        const Entity theirs = world->CreateEntity();
        player = Unit({0, 0, 0}, ours);
        world->GetStash<Units::ControlledByPlayer>().Add(player);
        world->GetStash<TargetComponent>().Add(player);
        world->GetStash<AttackComponent>().Set(player, {2, 1, 90, 10});
        std::vector<Entity> detected;
        for (int i = 0; i < hostile; ++i) {
            // Spreads the enemies evenly on a circle of radius 4 around the player at the origin.
            // With 100 enemies, number 25 gets a quarter turn and stands at about (0, 0, 4). With
            // none the loop body, and so the division, never runs.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(hostile);
            const Entity enemy = Unit({std::cos(angle) * 4, 0, std::sin(angle) * 4}, theirs);
            world->GetStash<TargetComponent>().Add(enemy);
            world->GetStash<TargetSeeker>().Set(enemy, {6, 9, 4});
            world->GetStash<AttackComponent>().Set(enemy, {1, 1, 45, 3});
            detected.push_back(enemy);
        }
        // No collision system is in the group, so the player's detections are written by hand,
        // after every enemy exists. The component has to be set before Get can reach it to fill in
        // the list.
        world->GetStash<Units::CollisionUpdateFrame>().Set(player, Units::CollisionUpdateFrame::Create());
        world->GetStash<Units::CollisionUpdateFrame>().Get(player).SetCollisions(detected);
        for (int i = 0; i < regenerating; ++i) {
            // Built without Unit(): these have neither a transform nor a team, only health and
            // regeneration, so they add load to the health systems and not to the crowd around the
            // player.
            const Entity unit = world->CreateEntity();
            // The wide gap between the two values leaves room to regenerate frame after frame, so
            // the units don't heal up and drop out of the work.
            world->GetStash<HealthComponent>().Set(unit, {1'000'000'000, 1});
            world->GetStash<HealthRegenerationComponent>().Set(unit, {2, 1, 0, false});
        }
    }
    // The world is disposed of in the destructor's body, while the runtime, the loop and the clock
    // below are still alive.
    ~Crowd() { world->Dispose(); }

    // Makes an engine object and an entity and ties them together through TransformComponent. Team
    // is the only thing that tells the sides apart here; callers add the components for targeting
    // and attack.
    Entity Unit(Vector3 position, Entity team) {
        GameObject& object = GameObject::Create("Unit");
        object.GetTransform().SetPosition(position);
        const Entity unit = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {nullptr, 1.8f, 0.4f});
        world->GetStash<HealthComponent>().Set(unit, {100, 100});
        world->GetStash<TeamComponent>().Set(unit, {team});
        return unit;
    }

    // The order of these members matters: the loop takes the clock and the runtime takes the loop.
    // All three are ready before the constructor's body creates objects, and they are destroyed
    // after the world pointer.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::unique_ptr<Kestrel::Ecs::World> world;
    Entity player;
};

void BM_TargetingAndRegeneration(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Two seconds of simulated time, untimed, so that the targets are assigned and the containers
    // have grown before allocations are counted.
    for (int i = 0; i < 120; ++i) {
        crowd.world->Update(DeltaTime);
    }
    // The counter is a running total, so only the difference across the loop counts: 3,000 more
    // over 1,000 iterations reads as 3 per frame.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        crowd.world->Update(DeltaTime);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // A check on the load: with the registered arguments 100 is expected, and a lower number means
    // that an easier frame was timed.
    state.counters["chasers"] =
        static_cast<double>(crowd.world->GetStash<TargetComponent>().Get(crowd.player).chasers.size());
}

// The player's chasers set as the crowd comes and goes: every enemy drops the player and takes it
// again, each frame.
void BM_ChasersComeAndGo(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), 0);
    crowd.world->Update(DeltaTime);
    // Copied out of the filter, so the timed loop walks a plain vector while targets change. The
    // player has no TargetSeeker and is therefore not in the list.
    std::vector<Entity> enemies;
    for (const Entity enemy : crowd.world->Filter().With<TargetSeeker>().Build()) {
        enemies.push_back(enemy);
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // All enemies drop the player before the first takes it again, so the set empties fully
        // and refills, rather than losing and regaining one member at a time. With 100 enemies an
        // iteration makes 200 calls; the world itself is not updated.
        for (const Entity enemy : enemies) {
            TargetComponent::UpdateTarget(*crowd.world, enemy, {});
        }
        for (const Entity enemy : enemies) {
            TargetComponent::UpdateTarget(*crowd.world, enemy, crowd.player);
        }
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

// The two arguments are the hostile and the regenerating counts, read back as range(0) and
// range(1).
BENCHMARK(BM_TargetingAndRegeneration)
    ->Args({100, 500})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ChasersComeAndGo)->Arg(100)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
