// links: cobbleton_units cobbleton_world
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "items/components/ToolStateComponent.h"
#include "platform/ecs/World.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/fsm/FiniteStateMachineSystems.h"
#include "units/fsm/UnitActions.h"
#include "units/fsm/UnitDecisions.h"
#include "units/fsm/UnitFsmState.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;
using Units::Condition;

// Reduces the values of repeated runs to the smallest, the one least disturbed by other load: 5, 3
// and 4 give 3. An empty list gives 0, and starting from the first value avoids a made-up upper
// limit.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}


// The player's graph: Idle <-> Work on the work test, with the actions of the pack's graph.
struct Graph {
    // Links do not own their targets (the models repository does): the graph keeps them.
    template <class T>
    std::shared_ptr<T> Named(const char* name) {
        auto asset = std::make_shared<T>();
        asset->SetName(name);
        // This copy keeps the asset alive after the caller drops its own. Without it, the links to
        // actions and decisions would be left without a target once the constructor ends.
        owned.push_back(asset);
        return asset;
    }

    // Both states are made before any transition, since each transition names the other state. The
    // links do not own, so this circle does not keep itself alive.
    Graph() {
        idle = Named<Units::UnitFsmState>("Idle");
        work = Named<Units::UnitFsmState>("Work");
        // One decision serves both transitions, which differ only in the answer they expect.
        auto hasTarget = Named<Units::HasPerformTargetDecision>("HasPerformTarget");
        // Every enter action has an exit action that undoes it, so a unit that goes to Work and
        // back carries nothing over from the earlier state.
        idle->enterActions.emplace_back(Named<Units::AddIdleStateAction>("AddIdle"));
        idle->exitActions.emplace_back(Named<Units::RemoveIdleStateAction>("RemoveIdle"));
        work->enterActions.emplace_back(Named<Units::AddPerformPreparationAction>("AddPreparation"));
        work->enterActions.emplace_back(Named<Units::BlockInteractAction>("BlockInteract"));
        work->exitActions.emplace_back(Named<Units::RemovePerformPreparationAction>("RemovePreparation"));
        work->exitActions.emplace_back(Named<Units::AllowInteractAction>("AllowInteract"));
        Units::UnitFsmTransition toWork;
        // Passes when the test answers true. The way back expects false, so for a given answer
        // exactly one of the two conditions holds and a unit cannot qualify for both.
        toWork.condition = Condition{true, App::ModelLink<Units::UnitDecision>(hasTarget)};
        toWork.nextState = App::ModelLink<Units::UnitFsmState>(work);
        idle->transitions.push_back(toWork);
        Units::UnitFsmTransition toIdle;
        toIdle.condition = Condition{false, App::ModelLink<Units::UnitDecision>(hasTarget)};
        toIdle.nextState = App::ModelLink<Units::UnitFsmState>(idle);
        work->transitions.push_back(toIdle);
    }
    std::vector<std::shared_ptr<Kestrel::DataAsset>> owned;
    std::shared_ptr<Units::UnitFsmState> idle, work;
};

// Units among ten contacts each, the last of which becomes workable and unworkable in turn, so
// every unit switches state once every 30 frames (a few units each frame).
struct FsmWorld {
    // The actions and the decision are initialised with the world before any unit exists, so they
    // are ready when the first update runs the machines.
    explicit FsmWorld(int unitCount) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<World>("Bench");
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<Units::FiniteStateMachineSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        for (const auto& state : {graph.idle, graph.work}) {
            for (const auto& link : state->enterActions) {
                link.Get()->Init(*world);
            }
            for (const auto& link : state->exitActions) {
                link.Get()->Init(*world);
            }
        }
        // Idle's decision alone is enough, because Work's transition links to the same object. A
        // transition with a decision of its own would need its own Init here.
        graph.idle->transitions[0].condition.decision.Get()->Init(*world);
        for (int i = 0; i < unitCount; ++i) {
            const Entity unit = world->CreateEntity();
            const Entity axe = world->CreateEntity();
            world->GetStash<Items::ToolStateComponent>().Set(axe, {"axe", 1, {}});
            // Each unit carries a chopping tool, matching the kind of work its last contact asks
            // for.
            Units::PerformComponent perform;
            perform.AddTool(Items::ToolPerformType::Chop, axe);
            world->GetStash<Units::PerformComponent>().Set(unit, std::move(perform));
            auto frame = Units::CollisionUpdateFrame::Create();
            for (int c = 0; c < 10; ++c) {
                const Entity contact = world->CreateEntity();
                // Only the tenth contact is interactable, and it starts switched off; the nine
                // before it are bare entities. It is active throughout, so the canInteractWith
                // flag is what changes from then on.
                if (c == 9) {
                    world->GetStash<Units::InteractableComponent>().Set(
                        contact, {false, Items::ToolPerformType::Chop, 0});
                    world->GetStash<Ecs::Common::Activation::IsActive>().Set(contact, {});
                    // One switch per unit in the order of creation, so index i belongs to unit i
                    // and sets its place in the 30-frame cycle.
                    switches.push_back(contact);
                }
                frame.activeCollision->push_back(contact);
            }
            world->GetStash<Units::CollisionUpdateFrame>().Set(unit, std::move(frame));
            world->GetStash<Units::FiniteStateMachine>().Set(unit, {graph.idle});
            // Asks the system to initialise the machine in its first update; here only the
            // starting state is stored.
            world->GetStash<Units::ShouldInitializeFsmFlag>().Set(unit, {});
        }
    }
    ~FsmWorld() { world->Dispose(); }

    // Spreads the flips over the cycle by index. With 100 units, frame 0 flips units 0, 30, 60 and
    // 90, and frame 10 flips 20, 50 and 80, so a frame changes three or four units. A switch is
    // back to its old value after two flips, 60 frames.
    void Toggle() {
        auto& interactables = world->GetStash<Units::InteractableComponent>();
        for (std::size_t i = 0; i < switches.size(); ++i) {
            if ((frameIndex + static_cast<int>(i)) % 30 == 0) {
                bool& on = interactables.Get(switches[i]).canInteractWith;
                on = !on;
            }
        }
        ++frameIndex;
    }
    void Frame() {
        // Flipped before the update, so the machines meet the new value in the same frame.
        Toggle();
        world->Update(0.016f);
        world->LateUpdate(0.016f);
        world->CleanupUpdate(0.016f);
    }

    // Declared before the world and so destroyed after it: the units refer to these states through
    // links that do not own them.
    Graph graph;
    std::unique_ptr<World> world;
    std::vector<Entity> switches;
    int frameIndex = 0;
};

void BM_FiniteStateMachineSystem(benchmark::State& state) {
    FsmWorld bench(static_cast<int>(state.range(0)));
    // The number must not be a multiple of 30, or all switches would stand alike and the check
    // below would stop the run. After 105 frames the units whose index leaves 1 to 15 when divided
    // by 30 have flipped three times and the rest four, so 54 of 100 switches are on.
    for (int i = 0; i < 105; ++i) {
        bench.Frame();  // every unit has been in both states: pages and filters reach their size
    }
    std::size_t working = 0;
    for (const Entity unit : bench.world->Filter().With<Units::FiniteStateMachine>().Build()) {
        // The comparison adds 1 for a unit in Work and 0 otherwise.
        working += bench.world->GetStash<Units::FiniteStateMachine>().Get(unit).state == bench.graph.work;
    }
    // If no unit works, or all do, the graph is not reacting to the switches and the timing would
    // mean nothing, so the run ends with an error before the timed loop.
    if (working == 0 || working == bench.switches.size()) {
        state.SkipWithError("the units do not switch");
        return;
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Flipping and committing are kept off the clock, so the time covers Update alone.
        state.PauseTiming();
        bench.Toggle();
        bench.world->Commit();
        // Read just before the clock resumes and again just after it stops, so allocations made by
        // the flips or by the late and cleanup updates are left out.
        const std::size_t before = BenchSupport::Allocations();
        state.ResumeTiming();
        bench.world->Update(0.016f);
        state.PauseTiming();
        allocations += BenchSupport::Allocations() - before;
        // These still run on each pass, untimed, so the world goes through whole frames as in the
        // warm-up.
        bench.world->LateUpdate(0.016f);
        bench.world->CleanupUpdate(0.016f);
        // The clock has to be running again at the end of the pass, because the next pass begins
        // by pausing it.
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace

// Runs with 100 units. The extra statistic is worked out over repetitions, so it appears only when
// the benchmark is repeated.
BENCHMARK(BM_FiniteStateMachineSystem)->Arg(100)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
