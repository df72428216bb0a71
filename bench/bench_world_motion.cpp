// links: cobbleton_world
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/lifecycle/IFocusService.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TweenManager.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerFocusSyncSystem.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"
#include "world/utils/AnimationFollowComponent.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;
using namespace Cobbleton::Ecs;

// Holds the engine services in dependency order: clock, loop, driver, events, runtime. Each is
// constructed from earlier ones, so the members can't be reordered. Within this file Engine means
// this struct, which is why the library's namespace is spelled out as Kestrel::Engine.
struct Engine {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, {}, &events};
};

// A focus service whose events are not raised anywhere in these benchmarks, which leaves the focus
// sync system with nothing to react to.
class IdleFocus final : public Kestrel::IFocusService {
public:
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    // The accessors return references to these fields, so the service has to live as long as
    // anyone uses its events.
    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

// Builds a stage group from update and late systems only; the initializer, fixed and cleanup lists
// are empty.
std::shared_ptr<Systems::WorldSystemGroup> Group(
    std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems,
    std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> late) {
    return std::make_shared<Systems::WorldSystemGroup>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{}, std::move(systems),
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{}, std::move(late),
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, SystemGroupIds::Stage);
}

// There is no fixed step here, since Group puts no fixed systems in the world. Cleanup still runs
// although the group has no cleanup systems of its own.
void RunWorldFrame(World& world) {
    world.Update(1.0f / 60.0f);
    world.LateUpdate(1.0f / 60.0f);
    world.CleanupUpdate(1.0f / 60.0f);
}

// Runs the frame ten times before reading the allocation counter, so first-frame allocations are
// left out. The same callable is used for warm-up and timing, so what it captures carries on: an x
// raised by 0.01 per frame is at about 0.1 when timing starts.
template <class F>
void Measure(benchmark::State& state, F&& frame) {
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// A stage frame with N running timers: the focus sync idle, the countdown over every timer.
void BM_RunningTimersFrame(benchmark::State& state) {
    Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>("bench");
    CobbleWorld cobble(world);
    cobble.PushSystems(Group({std::make_shared<Timers::TimerFocusSyncSystem>(std::make_shared<IdleFocus>()),
                              std::make_shared<Timers::TimerSystem>()},
                             {}));
    for (int i = 0; i < state.range(0); ++i) {
        // The duration is far beyond any benchmark run, at 1/60 per frame about 6e10 frames, so no
        // timer finishes and the workload stays constant.
        world->GetAspectFactory<Timers::TimerAspect>().Get(world->CreateEntity()).StartTimer(1e9f);
    }
    Measure(state, [&] { RunWorldFrame(*world); });
    world->Dispose();
}

// A stage frame with N transitions on 5-point paths following moving anchors, their timers running.
void BM_TransitionsFrame(benchmark::State& state) {
    // Comes before the world and the game objects so that it is still alive when they are used and
    // when the world is disposed.
    Engine engine;
    Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>("bench");
    CobbleWorld cobble(world);
    cobble.PushSystems(Group({std::make_shared<Timers::TimerSystem>()},
                             {std::make_shared<Transition::TransitionAnimationSystem>()}));
    // One settings object is passed to all the transitions; scaling and random rotation are
    // switched on so that their cost is part of the frame.
    auto settings = std::make_shared<Transition::TransitionAnimation::Settings>();
    settings->spline.verticalOffsetMultiplier = 1;
    settings->useScaling = true;
    settings->useRandomRotation = true;
    std::vector<Kestrel::Engine::Transform*> anchors;
    for (int i = 0; i < state.range(0); ++i) {
        auto& moved = GameObject::Create("Pickup").GetTransform();
        auto& anchor = GameObject::Create("Storage").GetTransform();
        // The anchors stand in a row, one unit apart, and each gives its transition the initial
        // end point through Position().
        anchor.SetPosition({static_cast<float>(i), 0, 5});
        anchors.push_back(&anchor);
        const Entity entity = world->CreateEntity();
        world->GetStash<Transition::TransitionAnimation>().Set(
            entity, Transition::TransitionAnimation::CreateWithRandomRotation(settings, moved, {0, 0, 0},
                                                                              anchor.Position()));
        // The component holds the anchor's address, so the transition can follow the transform
        // when it moves after this setup.
        world->GetStash<Transition::AnchorFollowTransition>().Set(
            entity, Transition::AnchorFollowTransition{&anchor});
        // The timer goes on the same entity as the transition and its follow component.
        world->GetAspectFactory<Timers::TimerAspect>().Get(entity).StartTimer(1e9f);
    }
    float x = 0;
    Measure(state, [&] {
        x += 0.01f;
        // Only the first anchor moves, a little each frame; the others stay put. Indexing it
        // requires at least one transition, which the registered argument of 1,000 guarantees.
        anchors[0]->SetPosition({x, 0, 5});
        RunWorldFrame(*world);
    });
    world->Dispose();
}

// An engine frame with N follow flights whose ends are transforms, one of them moving.
void BM_FollowFlightsFrame(benchmark::State& state) {
    Engine engine;
    // Built on the engine's loop, so it has to come after the engine and be destroyed before it,
    // as this order ensures.
    Kestrel::Tween::TweenManager manager(engine.loop);
    // A template that is copied for each flight below. Its duration of 1e6 is about 60 million
    // frames at 1/60 each, so no flight lands while being measured.
    Cobbleton::Utils::AnimationFollowComponent settings;
    settings.duration = 1e6f;
    settings.useScaling = true;
    settings.useRandomRotation = true;
    settings.spline->verticalOffsetMultiplier = 1;
    std::vector<std::unique_ptr<Cobbleton::Utils::AnimationFollowComponent>> flights;
    std::vector<Kestrel::Task<>> tasks;
    auto& origin = GameObject::Create("Origin").GetTransform();
    auto& target = GameObject::Create("Counter").GetTransform();
    target.SetPosition({3, 0, 8});
    for (int i = 0; i < state.range(0); ++i) {
        // Each flight lives on the heap because Follow starts before the pointer is moved into the
        // vector: the object keeps its address when the pointer moves or the vector grows.
        auto flight = std::make_unique<Cobbleton::Utils::AnimationFollowComponent>(settings);
        tasks.push_back(flight->Follow(GameObject::Create("Coin").GetTransform(), origin, target, {}));
        flights.push_back(std::move(flight));
    }
    float x = 0;
    Measure(state, [&] {
        x += 0.01f;
        // All the flights share this target, so one move shifts the end point of each of them
        // while the origin stays still.
        target.SetPosition({x, 0, 8});
        // The whole engine loop is run here, not an ECS world, because the tween manager is
        // attached to that loop.
        engine.driver.RunFrame();
    });
    // Destroys the flights while their tasks, the manager and the engine still exist. Left to
    // scope exit, the tasks would go first, as they are declared later.
    flights.clear();
}

// Needs a non-empty vector, since the result of min_element is dereferenced; it is given one value
// per repetition.
double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

BENCHMARK(BM_RunningTimersFrame)->Arg(10'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_TransitionsFrame)->Arg(1'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_FollowFlightsFrame)->Arg(1'000)->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
