// links: cobbleton_home cobbleton_buildings_repair cobbleton_app cobbleton_quests_events
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "buildings/repair/RepairSystem.h"
#include "app/models/ModelsRepository.h"
#include "home/carriages/BaseCarriageSerializationSystem.h"
#include "home/carriages/CarriageFocusSystem.h"
#include "home/carriages/CarriageRestoreSystems.h"
#include "home/carriages/CarriageSpawnSystem.h"
#include "home/carriages/CarriageSystems.h"
#include "home/carriages/CarriageUtility.h"
#include "home/locomotive/LocomotiveSystems.h"
#include "quests/events/QuestEventHandler.h"
#include "stages/IStageStateRepository.h"
#include "ui/home/CarriageScrollFocus.h"
#include "world/actions/UnlockComponents.h"
#include "world/timers/Timer.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "platform/ecs/World.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerSystem.h"

#include "AllocationCounter.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Keep this a multiple of Cohorts, so that the cohorts are equal in size: 200 / 10 = 20 repairs in
// each.
constexpr int BrokenCount = 200;
// Also the length of a full countdown in frames: a repair broken again gets 10 * 0.1 = 1 second,
// so the cohorts go on taking turns.
constexpr int Cohorts = 10;  // 20 repairs end each frame
constexpr float FrameTime = 0.1f;

// A world in which repairs never run dry: the constructor breaks the objects with staggered times,
// and Frame breaks each one again as its repair completes. The repair system is kept as a member
// so that a benchmark can also call its OnUpdate directly.
struct RepairWorld {
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Buildings::RepairSystem> repair = std::make_shared<Buildings::RepairSystem>();
    Kestrel::Ecs::Filter* completed = nullptr;

    explicit RepairWorld(int broken) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Repairs");
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        // Only two systems are listed, the repair system ahead of the timer step, so a frame costs
        // little beyond these two, the world's own upkeep and the breaking again in Frame.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{repair, std::make_shared<Ecs::Timers::TimerSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
        // Built once and reused by every Frame. This is a plain pointer to a filter obtained from
        // the world, so it must not be used after the destructor has disposed of that world.
        completed = &world->Filter().With<Buildings::RepairCompleteFrame>().Build();
        for (int i = 0; i < broken; ++i) {
            const Entity entity = world->CreateEntity();
            world->GetStash<Stages::WorldObjectComponent>().Set(entity, {"BROKEN", "BROKEN_" + std::to_string(i)});
            // Staggered, so that one cohort ends each frame.
            const float seconds = FrameTime * static_cast<float>(i % Cohorts) + FrameTime * 0.5f;
            // The object i = 13 falls into cohort 3 and gets 0.1 * 3 + 0.05 = 0.35 seconds. The
            // added half frame keeps the first ends away from exact multiples of FrameTime, where
            // float rounding could shift them into a neighbouring frame.
            world->GetStash<Buildings::BrokenObjectComponent>().Set(entity, {seconds, seconds});
            world->GetStash<Buildings::RepairRequest>().Set(entity, {});
        }
        // Takes in the requests set above, so the world has been through one whole frame before a
        // benchmark touches it. The idle benchmark relies on this, as it runs no frame of its own.
        Frame();
    }
    ~RepairWorld() {
        // The systems are taken off while their world still exists; disposing of the world first
        // would leave them to be popped from a dead one.
        cobble->PopSystems();
        world->Dispose();
    }
    // One frame; each repair that ended is broken again at once, for a full countdown.
    void Frame() {
        // The completions must be read between Update, which produces them, and CleanupUpdate,
        // which ends the frame. The loop sets only components that the filter does not ask for, so
        // it does not change the set it is walking through.
        world->Update(FrameTime);
        for (const Entity entity : *completed) {
            world->GetStash<Buildings::BrokenObjectComponent>().Set(entity, {FrameTime * Cohorts, FrameTime * Cohorts});
            world->GetStash<Buildings::RepairRequest>().Set(entity, {});
        }
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }
};

// 200 repairs running, 20 ending and 20 starting again each frame (with the timer step).
void BM_RepairFrame(benchmark::State& state) {
    RepairWorld repairs(BrokenCount);
    // Twenty frames are two full countdowns: the staggered first ends fall into the first one, and
    // the second already runs on repairs that were broken again for the full second.
    for (int i = 0; i < Cohorts * 2; ++i) {
        repairs.Frame();
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The counter is read right around the frame, so only allocations made inside it are
        // summed; the average per frame is worked out after the loop.
        const std::size_t before = BenchSupport::Allocations();
        repairs.Frame();
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepairFrame)->Unit(benchmark::kMicrosecond);

// The repair system's own update in that steady state, without the timer step.
void BM_RepairSystemUpdate(benchmark::State& state) {
    RepairWorld repairs(BrokenCount);
    for (int i = 0; i < Cohorts * 2; ++i) {
        repairs.Frame();
    }
    World& world = *repairs.world;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The frame before: timers counted, the ended cohort broken again.
        repairs.Frame();
        world.Update(FrameTime);
        world.CleanupUpdate(FrameTime);
        state.ResumeTiming();
        // Read after the pause, so that the allocations of the untimed preparation stay out of the
        // sum. The system is then called directly instead of through the world, which would run
        // the timer step too.
        const std::size_t before = BenchSupport::Allocations();
        repairs.repair->OnUpdate(FrameTime);
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["allocs/update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepairSystemUpdate)->Unit(benchmark::kMicrosecond);

// The floor for the repair system: the world holds no broken object, so the time is what an update
// costs just to find that there is nothing to do.
void BM_RepairSystemIdle(benchmark::State& state) {
    RepairWorld repairs(0);
    for (auto _ : state) {
        repairs.repair->OnUpdate(FrameTime);
    }
}
BENCHMARK(BM_RepairSystemIdle)->Unit(benchmark::kNanosecond);

// --- the carriage spawn

class BenchCarriageModel final : public Stages::CarriageDataModel {
public:
    explicit BenchCarriageModel(const std::string& id) {
        SetName(id);
        level.constructionTime = 20;
        // The list points at this object's own level. A copy of the model would still point at the
        // level of the original, so the benchmarks hold their models by shared_ptr and pass that
        // around.
        view.push_back(&level);
    }
    const std::vector<Level*>& Levels() override { return view; }
    Level level;
    std::vector<Level*> view;
};
// Stands for a loaded template. The delegate below puts it on the template entity, the spawn
// system takes it as a type argument, and the serialization system further down recognizes its own
// templates by it.
struct BenchTemplate {
    std::string id;
};
// An empty marker for a slot whose carriage has been spawned. Taking it off again is part of
// making the slot ready for the next request.
struct BenchCarriage {};
class BenchState final : public Home::CarriageState {
public:
    BenchState() : CarriageState("bench") {}
};

// Accepts every model and builds its template without waiting for anything: the coroutine has no
// co_await, it stores the id and ends. The build count shows whether templates are reused: it
// should stay at one for each model however many carriages are requested.
class BenchDelegate final : public Home::ICarriageLoaderDelegate {
public:
    bool CanHandle(const Stages::CarriageDataModel&) const override { return true; }
    Kestrel::Task<> LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                 Kestrel::CancellationToken) override {
        ++builds;
        entity.World()->GetStash<BenchTemplate>().Set(entity, {model->Id()});
        co_return;
    }
    int builds = 0;
};

// Both overloads, with and without a saved state, only set the marker, so the time measured
// belongs to the base class's spawning and not to the making of a real carriage.
class BenchSpawnSystem final
    : public Home::CarriageSpawnSystem<BenchCarriageModel, BenchTemplate, BenchCarriage, BenchState> {
protected:
    void CreateRuntimeComponent(BenchCarriageModel&, const BenchTemplate&, Entity entity) override {
        World()->GetStash<BenchCarriage>().Set(entity, {});
    }
    void CreateRuntimeComponent(BenchCarriageModel&, const BenchTemplate&, const BenchState&, Entity entity) override {
        World()->GetStash<BenchCarriage>().Set(entity, {});
    }
};

// Answers every content request with a finished task holding an empty value, so no disk access or
// waiting can get into the timings.
class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType, Kestrel::CancellationToken) override {
        return Kestrel::Task<std::any>::FromResult(std::any());
    }
};

class LinePool final : public Home::CarriageLineProvider::Pool {
public:
    explicit LinePool(World& world) : world(world) {}
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        const Entity line = world.CreateEntity();
        Home::CarriageLine component{{}, lineIndex};
        for (int index = 0; index < 2; ++index) {
            const Entity slot = world.CreateEntity();
            world.GetStash<Home::CarriageSlotComponent>().Set(slot, {lineIndex, index, {}});
            world.GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(
                slot, {"SLOT_" + std::to_string(lineIndex) + "_" + std::to_string(index)});
            component.carriageSlots.push_back(slot);
        }
        // Stored only now, when both slots are in the list, because the component is moved from
        // here and later additions to the local one would be lost.
        world.GetStash<Home::CarriageLine>().Set(line, std::move(component));
        return line;
    }
    World& world;
};

// 40 carriages of two models requested in one frame: two template builds in all, then each frame
// the 40 releases (the carriages are taken off again between frames, untimed).
void BM_CarriageSpawnRelease(benchmark::State& state) {
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>("Train");
    auto cobble = std::make_shared<Ecs::CobbleWorld>(world);
    auto assets = std::make_shared<NoAssets>();
    auto database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    auto kind = std::make_shared<BenchDelegate>();
    auto loader = std::make_shared<Home::CarriageTemplateLoader>(
        std::make_shared<Stages::CountedItemLoader>(std::make_shared<Items::ItemTemplateLoader>(
            cobble, database, assets, Items::ItemTemplateLoader::Delegates{})),
        cobble, database, assets, Home::CarriageTemplateLoader::Delegates{kind});
    auto pool = std::make_shared<LinePool>(*world);
    auto registry = std::make_shared<Stages::WorldObjectRegistry>();
    auto system = std::make_shared<BenchSpawnSystem>();
    // The dependencies must be in place before PushSystems below hands the system over to the
    // world.
    system->Construct(pool, registry, database, loader, std::make_shared<Home::CarriageUtility>(), {});
    std::vector<std::shared_ptr<BenchCarriageModel>> models{std::make_shared<BenchCarriageModel>("CAR_A"),
                                                            std::make_shared<BenchCarriageModel>("CAR_B")};
    // The layout entity describes the train, and the locomotive refers to it through its
    // BaseCarriageComponent. Both models are listed in the one level, since the requests below ask
    // for both.
    Home::LocomotiveTemplate layout;
    layout.levels.push_back({{Home::CarriageDataModelInfo(models[0], nullptr), Home::CarriageDataModelInfo(models[1], nullptr)}});
    const Entity layoutEntity = world->CreateEntity();
    world->GetStash<Home::LocomotiveTemplate>().Set(layoutEntity, layout);
    world->GetStash<Home::CarriageTemplate>().Set(layoutEntity, {});
    const Entity locomotive = world->CreateEntity();
    world->GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
    world->GetStash<Home::BaseCarriageComponent>().Set(locomotive, {layoutEntity, 0});
    cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{system},
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
    std::vector<Entity> slots;
    const auto aspect = world->GetAspectFactory<Home::LocomotiveAspect>().Get(locomotive);
    // 20 lines of two slots give the 40 slots. They are collected once and used again in every
    // round, so no entities for lines or slots are made in the timed part.
    for (int line = 0; line < 20; ++line) {
        for (const Entity slot : aspect.GetCarriageLine(*pool, line).carriageSlots) {
            slots.push_back(slot);
        }
    }
    // The models alternate over the slots: each line gets CAR_A in its first slot and CAR_B in its
    // second, 20 of each in all. The commit is made here so that, in the loop, its cost falls into
    // the paused part.
    const auto request = [&] {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            world->GetStash<Home::CarriageSpawnRequest>().Set(slots[i], Home::CarriageSpawnRequest(models[i % 2], false));
        }
        world->Commit();
    };
    // Undoes a round so that the next one starts from empty slots: the components on the slots,
    // the registry's entries and the locomotive's list of built templates all have to go. A
    // further model needs its id added to the registry call, or its objects would stay registered
    // between rounds. The late and cleanup steps then close the frame that Update opened.
    const auto takeOff = [&] {
        for (const Entity slot : slots) {
            world->GetStash<BenchCarriage>().Remove(slot);
            world->GetStash<Stages::WorldObjectComponent>().Remove(slot);
        }
        registry->RemoveAll({"CAR_A", "CAR_B"});
        aspect.Locomotive().builtTemplates.clear();
        world->LateUpdate(0);
        world->CleanupUpdate(0);
    };
    // One untimed round first, so that the two template builds are over before the measuring
    // starts.
    request();
    world->Update(0);
    takeOff();
    for (auto _ : state) {
        state.PauseTiming();
        request();
        state.ResumeTiming();
        world->Update(0);
        // Every pause needs its resume before the loop goes on, as the library expects a running
        // timer when it ends the measurement.
        state.PauseTiming();
        takeOff();
        state.ResumeTiming();
    }
    state.counters["carriages"] = static_cast<double>(slots.size());
    // Expected to be 2, one for each model. A number that grows with the iterations would mean
    // that the timed updates build templates again.
    state.counters["templateBuilds"] = kind->builds;
    cobble->PopSystems();
    world->Dispose();
}
BENCHMARK(BM_CarriageSpawnRelease)->Unit(benchmark::kMicrosecond);

// --- the train's build pipeline over a home of 20 carriages, 10 of them under construction

class NoQuests final : public Quest::QuestEventHandler {
protected:
    // Events are dropped, so no quest handling is added to the frame's time.
    void Publish(const Quest::QuestEvent&) override {}
};

// The systems write nothing in the steady state: a home state is never asked for.
class NoStageStates final : public Stages::IStageStateRepository {
public:
    // Every query here answers that nothing is there, with false or null, and every write is
    // dropped. The out parameters are left as the caller set them. A system that did fetch a state
    // would get a null pointer, so the scene below has to be one that gives the systems nothing to
    // save.
    bool HasStageState(const std::string&) override { return false; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        return false;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override { return false; }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {}
    void Save(const std::string&) override {}
};

// Tells the base class which template entities are of its kind. In the benchmark below that is
// true for the carriages' shared template and false for the layout entity, which has no
// BenchTemplate.
class BenchSerializationSystem final : public Home::BaseCarriageSerializationSystem<BenchState> {
public:
    using BaseCarriageSerializationSystem::BaseCarriageSerializationSystem;

protected:
    bool HasTemplate(Entity templateEntity) override { return World()->GetStash<BenchTemplate>().Has(templateEntity); }
};

// Measures the systems on a train that is already standing. The carriages are put together by
// hand, with no loader or spawn system, so that no spawning is left to do and the frames show the
// cost of checking a train where nothing changes.
void BM_TrainPipelineFrame(benchmark::State& state) {
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    auto world = std::make_shared<World>("Train");
    auto cobble = std::make_shared<Ecs::CobbleWorld>(world);
    auto pool = std::make_shared<LinePool>(*world);
    auto quests = std::make_shared<NoQuests>();
    auto stageStates = std::make_shared<NoStageStates>();
    auto model = std::make_shared<BenchCarriageModel>("CAR_A");
    Home::LocomotiveTemplate layout;
    layout.levels.push_back({{Home::CarriageDataModelInfo(model, nullptr)}});
    const Entity layoutEntity = world->CreateEntity();
    world->GetStash<Home::LocomotiveTemplate>().Set(layoutEntity, layout);
    world->GetStash<Home::CarriageTemplate>().Set(layoutEntity, {});
    const Entity locomotive = world->CreateEntity();
    world->GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
    world->GetStash<Home::BaseCarriageComponent>().Set(locomotive, {layoutEntity, 0});
    // Does by hand what the loader and its delegate do in the spawn benchmark: one template
    // entity, shared by all the carriages.
    const Entity kind = world->CreateEntity();
    world->GetStash<BenchTemplate>().Set(kind, {"CAR_A"});
    world->GetStash<Home::CarriageTemplate>().Set(kind, {});

    const auto aspect = world->GetAspectFactory<Home::LocomotiveAspect>().Get(locomotive);
    int placed = 0;
    for (int line = 0; line < 10; ++line) {
        for (const Entity slot : aspect.GetCarriageLine(*pool, line).carriageSlots) {
            world->GetStash<Home::BaseCarriageComponent>().Set(slot, {kind, 0});
            world->GetStash<Stages::WorldObjectComponent>().Set(slot, {"CAR_A", "CAR_" + std::to_string(placed)});
            world->GetStash<BenchCarriage>().Set(slot, {});
            if (placed % 2 == 0) {
                world->GetStash<Home::IsBuilt>().Set(slot, {});
            } else {
                // Under construction for longer than the benchmark runs.
                world->GetStash<Buildings::BrokenObjectComponent>().Set(slot, {1e6f, 1e6f});
                world->GetStash<Ecs::Actions::IsLocked>().Set(slot, {});
            }
            ++placed;
        }
    }
    // The update systems are listed from restoring through building, upgrading, repairing and
    // unlocking to the filling of slots. Focus and serialization are late systems, so they see the
    // train as the whole Update left it.
    auto group = std::make_shared<Ecs::Systems::WorldSystemGroup>(
        std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
            std::make_shared<Home::LocomotiveRestoreSystem>(),
            std::make_shared<Home::CarriageRestoreSystem>(pool, std::make_shared<App::ModelsRepository>(), nullptr),
            std::make_shared<Home::CarriageBuildSystem>(pool, std::make_shared<Stages::WorldObjectRegistry>(), quests),
            std::make_shared<Home::CarriageUpgradeSystem>(), std::make_shared<Home::LocomotiveUpgradeSystem>(),
            std::make_shared<Home::CarriageRepairSystem>(), std::make_shared<Home::CarriageUnlockSystem>(quests),
            std::make_shared<Home::CarriageFillSlotSystem>()},
        std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
        std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
            std::make_shared<Home::CarriageFocusSystem>(std::make_shared<Ui::CarriageScrollFocus>()),
            std::make_shared<Home::LocomotiveSerializationSystem>(stageStates),
            std::make_shared<BenchSerializationSystem>(stageStates)},
        std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage);
    cobble->PushSystems(group);
    const auto frame = [&] {
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    };
    // Two untimed frames let the systems react to the components just set, so that this one-time
    // work and its allocations stay out of the measurement.
    frame();
    frame();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        frame();
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["carriages"] = placed;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    cobble->PopSystems();
    world->Dispose();
}
BENCHMARK(BM_TrainPipelineFrame)->Unit(benchmark::kMicrosecond);

// The times of 20 carriages read from their saved dates, as the restore and the factory read them.
void BM_CarriageUtility(benchmark::State& state) {
    const Home::CarriageUtility utility;
    // Taken once, so that all iterations work on the same 20 start dates and the clock is not read
    // here again inside the timed loop.
    const auto now = Home::CarriageUtility::Now();
    std::size_t allocations = 0;
    int sink = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        for (int i = 0; i < 20; ++i) {
            // The starts reach from now back to 37 * 19 = 703 seconds ago, on both sides of the
            // 600 seconds passed as repair time: carriage 16 began 592 seconds ago and is still
            // within it, carriage 17 began 629 seconds ago and is past it.
            const auto start = now - std::chrono::seconds(37 * i);
            int overdue = 0;
            sink += utility.CalculateRepairTimeInSeconds(600.0f, start, overdue) + overdue;
            const auto progress = utility.CalculateProductionProgress(start, now, i % 2 == 0, 30.0f, 300.0f);
            sink += progress.cycles;
        }
        allocations += BenchSupport::Allocations() - before;
        // Makes the sum count as used; without it the compiler could drop the calculations whose
        // results go nowhere else.
        benchmark::DoNotOptimize(sink);
    }
    state.counters["allocs/iteration"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CarriageUtility)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
