// links: cobbleton_world_handlers
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "world/CobbleWorld.h"
#include "world/actions/UnlockAction.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerEntities.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;
using namespace Cobbleton::Ecs;

// Two tracked kinds and an untracked one, so that every handler carries three conditions.
class CountState final : public Cobbleton::World::ConditionState {
public:
    CountState() : ConditionState("count") {}
    // Starts below the 5 that the blueprints require, and nothing here raises it, so the counted
    // conditions stay unmet in every frame.
    int count = 0;
};

// Kind is not used in the body. It only makes CountTracker<0> and CountTracker<1> separate
// component types, so that one handler entity can carry both.
template <int Kind>
struct CountTracker : Conditions::IConditionTracker {
    int count = 0;
    int required = 0;
};

// The count travels from the saved state into the tracker when the condition is set up, is judged
// there, and goes back into the state when the state is asked for.
template <int Kind>
class CountCondition final : public Conditions::BaseConditionWithTracker<CountTracker<Kind>> {
public:
    CountCondition(int required, std::shared_ptr<CountState> state)
        : Conditions::BaseConditionWithTracker<CountTracker<Kind>>(nullptr),
          required(required),
          state(std::move(state)) {}
    // The copy gets a new state with count 0 rather than sharing this one, so two clones never
    // write their progress into the same object.
    std::shared_ptr<Conditions::ICondition> Clone() const override {
        return std::make_shared<CountCondition>(required, std::make_shared<CountState>());
    }

protected:
    // Copies the values, so a later change to the state does not reach the tracker until it is
    // configured again.
    void ConfigureTrackerInternal(CountTracker<Kind>& tracker) override {
        tracker.count = state->count;
        tracker.required = required;
    }
    // Reaching the number is enough: 5 of 5 is met, 4 of 5 is not.
    bool IsTrackerConditionMet(World&, Entity, CountTracker<Kind>& tracker) override {
        return tracker.count >= tracker.required;
    }
    // Updates and returns the one state object the condition already holds, so no new state is
    // allocated and whoever shares the pointer sees the new count.
    std::shared_ptr<Cobbleton::World::ConditionState> GetConditionState(
        CountTracker<Kind>& tracker) override {
        state->count = tracker.count;
        return state;
    }

private:
    int required;
    std::shared_ptr<CountState> state;
};

template <int Kind>
class CountBlueprint final : public Conditions::ConditionSpecification<CountState> {
public:
    explicit CountBlueprint(int required) : required(required) {}

protected:
    // The condition takes over the saved object itself, not a copy, so progress written back later
    // lands in that same object.
    std::shared_ptr<Conditions::ICondition> CreateCondition(
        const std::string&, std::shared_ptr<CountState> saved) const override {
        return std::make_shared<CountCondition<Kind>>(required, std::move(saved));
    }
    // With nothing saved, the condition starts from a new state at count 0.
    std::shared_ptr<Conditions::ICondition> CreateCondition(const std::string&) const override {
        return std::make_shared<CountCondition<Kind>>(required, std::make_shared<CountState>());
    }

private:
    int required;
};

// The untracked kind: always met and without state. A handler is therefore held back only by its
// two counted conditions.
class OpenCondition final : public Conditions::BaseCondition {
public:
    std::shared_ptr<Conditions::ICondition> Clone() const override {
        return std::make_shared<OpenCondition>();
    }

protected:
    bool IsConditionMet(World&, Entity) override { return true; }
};

class OpenBlueprint final : public Conditions::IConditionSpecification {
public:
    // The state provider is ignored, as there is no progress to restore.
    std::shared_ptr<Conditions::ICondition> Create(
        const std::string&, const Conditions::IConditionStateProvider&) const override {
        return std::make_shared<OpenCondition>();
    }
};

class BenchObjectState final : public Cobbleton::World::WorldObjectWithHandlerState {
public:
    BenchObjectState() : WorldObjectWithHandlerState("benchObject") {}
};

// Adds next to nothing to its base, so a measurement with it shows the cost of the shared handler
// serialization and not of any particular object.
class BenchObjectSerializationSystem final
    : public Handlers::WorldObjectWithHandlerSerializationSystem<BenchObjectState> {
protected:
    void UpdateState(Entity, BenchObjectState&) override {}
    // The unique id has to be copied, because StageStates finds records by it alone.
    std::shared_ptr<BenchObjectState> CreateState(Entity, const std::string& modelId,
                                                  const std::string& uniqueId) override {
        auto state = std::make_shared<BenchObjectState>();
        state->modelId = modelId;
        state->uniqueId = uniqueId;
        return state;
    }
};

// Records by unique id, searched in order as the stage's record list is.
class StageStates final : public Stages::IStageStateRepository {
public:
    std::vector<std::shared_ptr<Cobbleton::World::WorldObjectState>> records;

    // Compares only the unique id, so ids must differ across all stages and models. The stored
    // pointer is handed out, so changes made by the caller go straight into the record. On a miss
    // the output is left untouched. The search takes longer the later the record was added: the
    // 1,000th needs 1,000 comparisons.
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        for (const auto& record : records) {
            if (record->uniqueId == uniqueId) {
                state = record;
                return true;
            }
        }
        return false;
    }
    // Does not look for an existing record. If an id were added twice, the search above would keep
    // finding the first.
    void AddObjectState(const std::string&,
                        std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        records.push_back(std::move(state));
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override {
        return Unused();
    }
    bool HasStageState(const std::string&) override { return Unused(); }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        // Unused always throws, so the null after the comma is never returned; it only gives the
        // expression the type the signature needs.
        return Unused(), nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return Unused(), nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return Unused(), nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override {
        return Unused(), nullptr;
    }
    void SetStageState(std::shared_ptr<Stages::StageState>) override { Unused(); }
    void Save(const std::string&) override { Unused(); }

private:
    // Throws so that an unexpected call ends the run instead of slipping into the measurement with
    // a made-up answer. The bool return type lets the bool methods above return it directly.
    static bool Unused() { throw Kestrel::NotImplementedException("unused"); }
};

// 1,000 active owners with two handlers each (one restored performed), three conditions per
// handler, the unperformed ones not met: the steady frame of a busy stage.
struct HandlerStage {
    // Leaves the stage settled: every owner has its record, and the first evaluations are over
    // before a benchmark starts its clock.
    explicit HandlerStage(int ownerCount = 1000) {
        Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("bench");
        cobble = std::make_unique<CobbleWorld>(world);
        // The writer gets its repository and stage provider before it goes into the system group
        // below.
        writer->Construct(states, stageProvider);
        stageProvider->SetStage("LOC_1");
        cobble->PushSystems(std::make_shared<Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Handlers::HandlerPerformSystem>(),
                std::make_shared<Conditions::ConditionsMetSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Handlers::HandlerSerializationSystem>(), writer},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, SystemGroupIds::Stage));
        // Two blueprints need a count of 5 and find 0, and the third is always met. Both handlers
        // use the same list.
        const std::vector<std::shared_ptr<Conditions::IConditionSpecification>> blueprints{
            std::make_shared<CountBlueprint<0>>(5), std::make_shared<CountBlueprint<1>>(5),
            std::make_shared<OpenBlueprint>()};
        const std::vector<Handlers::Handler> handlers{
            Handlers::Handler{"first", {std::make_shared<Actions::UnlockAction>()}, blueprints},
            Handlers::Handler{"second", {std::make_shared<Actions::UnlockAction>()}, blueprints}};
        auto performed = std::make_shared<Cobbleton::World::HandlerState>();
        // Must equal the id of the second handler above, since this saved state is what makes that
        // handler start out performed.
        performed->id = "second";
        performed->isPerformed = true;
        const std::vector<std::shared_ptr<Cobbleton::World::HandlerState>> saved{performed};
        for (int i = 0; i < ownerCount; ++i) {
            const Entity owner = world->CreateEntity();
            // The running number keeps the unique ids distinct, as the record search requires.
            world->GetStash<Stages::WorldObjectComponent>().Set(
                owner, {"BENCH_MODEL", "object-" + std::to_string(i)});
            world->GetStash<Common::Activation::IsActive>().Add(owner);
            // Two handlers with three conditions each, so 1,000 owners give 2,000 handlers and
            // 6,000 conditions.
            Handlers::CreateHandlerEntities(*world, owner, handlers, saved, factory);
            owners.push_back(owner);
        }
        // Settle: the first frames evaluate, and every owner gets its record once.
        for (Entity owner : owners) {
            Extensions::SetDirty(owner);
        }
        // These frames include the late phase, in which the writer adds the missing records.
        // Without them the first timed write would also pay for creating records.
        Frame();
        Frame();
    }

    // Used only for settling; the benchmarks call just the phase they measure.
    void Frame() {
        world->Update(0.02f);
        world->LateUpdate(0.02f);
        world->CleanupUpdate(0.02f);
    }

    // The world and its wrapper stay null until the constructor body makes them, while the states,
    // stage provider and writer below have initializers and are ready by then.
    std::shared_ptr<World> world;
    std::unique_ptr<CobbleWorld> cobble;
    std::shared_ptr<StageStates> states = std::make_shared<StageStates>();
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider =
        std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<BenchObjectSerializationSystem> writer =
        std::make_shared<BenchObjectSerializationSystem>();
    Conditions::ConditionsFactory factory{nullptr};
    std::vector<Entity> owners;
};

// The evaluation of 2,000 handlers (6,000 conditions) and the perform step, per frame.
void BM_HandlerFrame(benchmark::State& state) {
    // The number of owners comes from Arg at the registration. Building the stage is not timed.
    HandlerStage stage(static_cast<int>(state.range(0)));
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        // Only the update phase runs, so serialization is left out. Nothing changes between
        // iterations, which makes every one the same steady frame.
        stage.world->Update(0.02f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
// The argument becomes part of the reported name, so further sizes can be added beside it.
BENCHMARK(BM_HandlerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 50 dirty owners among 1,000 (two handlers each) written into their records.
void BM_DirtyOwnersWritten(benchmark::State& state) {
    HandlerStage stage;
    std::size_t next = 0;
    for (auto _ : state) {
        // Marking the owners is kept off the clock.
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) {
            Extensions::SetDirty(stage.owners[next]);
            // 19 shares no factor with 1,000, so every owner is visited once before any comes
            // round again, and the 50 of one iteration are always distinct. The first takes 0, 19,
            // 38 up to 931, the second starts at 950 and wraps from 988 to 7. The spread also
            // mixes records from the front and the back of the list.
            next = (next + 19) % stage.owners.size();
        }
        // Done before the clock resumes, so the cost of committing the marks is not counted as
        // writing.
        stage.world->Commit();
        state.ResumeTiming();
        stage.world->LateUpdate(0.02f);
    }
}
BENCHMARK(BM_DirtyOwnersWritten)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
