// links: cobbleton_stages cobbleton_app
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/converters/SaveStateConverters.h"
#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "platform/ecs/World.h"
#include "platform/json/JsonSettings.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/database/MemoryRuntimeDatabase.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

// With 20 models, each is shared by 50 crates, so a pass that finds its templates cached reuses
// each of them 50 times.
constexpr int ObjectCount = 1'000;
constexpr int ModelCount = 20;
constexpr int SavedCount = 500;

// A statistic over the values of repeated runs. It starts from the first value, since starting
// from 0 would beat every positive time; an empty list gives 0. For 3, 2 and 4 it returns 2.
double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

class CrateModel final : public Stages::WorldObjectDataModel {};

// The transform and collider references are empty, so a crate has no engine object behind it. What
// gets timed is the spawn system's own work, not scene work.
struct Crate final : Stages::IDataComponent, Stages::IPhysicalComponent {
    std::shared_ptr<CrateModel> model;
    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return {}; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return {}; }
};

struct CrateTemplate {
    int capacity = 0;
};

// The restored flag records which overload built the component: true means a saved record was
// found for the object.
struct CrateComponent {
    int capacity = 0;
    bool restored = false;
};

class CrateState final : public Cobbleton::World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "crate";
    CrateState(std::string modelId, std::string uniqueId)
        : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}
};

// Supplies the crate-specific steps of the generic spawn system: making a template from a placed
// crate, then a component from the template, with or without a saved state. The capacity of 12
// travels from the template into each component.
class CrateSpawnSystem final : public Stages::SpawnSystem<Crate, CrateTemplate, CrateComponent, CrateState> {
protected:
    Kestrel::Task<CrateTemplate> CreateTemplate(Crate, Kestrel::CancellationToken) override {
        // The body awaits nothing, so building a template adds no waiting of its own.
        co_return CrateTemplate{12};
    }
    void CreateRuntimeComponent(const Crate&, const CrateTemplate& objectTemplate, Entity entity) override {
        components->Set(entity, CrateComponent{objectTemplate.capacity, false});
    }
    void CreateRuntimeComponent(const Crate&, const CrateTemplate& objectTemplate, const CrateState&,
                                Entity entity) override {
        components->Set(entity, CrateComponent{objectTemplate.capacity, true});
    }

public:
    // A plain pointer into the world's storage. It has to be set before the first update, because
    // both CreateRuntimeComponent overloads write through it without a check.
    Kestrel::Ecs::Stash<CrateComponent>* components = nullptr;
};

// A stage of 1,000 placed crates of 20 models, half of them with a saved record, spawned by one
// system whose templates are cached after the first stage.
struct SpawnWorld {
    // The order matters: converters and storage come first, then the stage state and its saved
    // records, then the world with its system, and finally a trial stage that fills the template
    // cache.
    SpawnWorld() {
        // mkdtemp replaces the trailing X characters in place, so the name has to be a writable
        // array. Each run gets a folder of its own and does not meet files of another run.
        char folder[] = "/tmp/cobbleton-bench-spawn-XXXXXX";
        root = mkdtemp(folder);
        App::AttachSaveStateConverters();
        auto storage = std::make_shared<Kestrel::DataStorage>(
            std::make_shared<Kestrel::FileStoragePersistence>(root / "Storage", "json"),
            std::make_shared<Kestrel::Json::JsonSettings>(Kestrel::Json::StorageSettings));
        repository = std::make_shared<Stages::StageStateRepository>(storage);
        auto state = std::make_shared<Stages::ExplorationStageState>("LOC_1");
        for (int i = 0; i < ObjectCount; ++i) {
            const std::string modelId = "CRATE_" + std::to_string(i % ModelCount);
            // True for the first 20 objects alone, where the index and the model number are the
            // same, so the model at position k is named CRATE_k.
            if (models.size() < ModelCount) {
                models.push_back(std::make_shared<CrateModel>());
                models.back()->SetName(modelId);
            }
            uniqueIds.push_back("crate_" + std::to_string(i));
            // Even objects get a saved record, 500 in all. As 20 is even too, the records fall on
            // the even-numbered models: crates of CRATE_0 all have one, crates of CRATE_1 have
            // none.
            if (i % 2 == 0) {
                state->worldObjectStates.push_back(std::make_shared<CrateState>(modelId, uniqueIds.back()));
            }
        }
        repository->SetStageState(state);
        stageProvider->SetStage("LOC_1");

        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<World>("Bench");
        // The system receives its services and its component storage before it joins a group, so
        // it is complete when the first update reaches it.
        system->Construct(database, registry, repository, stageProvider, session.Token());
        system->components = &world->GetStash<CrateComponent>();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(system);
        world->AddSystemsGroup(1, group);
        Place();
        world->Update(0.016f);  // builds the 20 templates and spawns the first stage
        Clear();
        // One more update with the stage empty, so that the system has already dealt with the
        // removal before a benchmark places objects again.
        world->Update(0.016f);
    }
    // Cancelling first tells work that holds the session token to stop. The world goes next, then
    // the converters attached in the constructor, and the folder is deleted last.
    ~SpawnWorld() {
        session.Cancel();
        world->Dispose();
        App::DetachSaveStateConverters();
        std::filesystem::remove_all(root);
    }

    // Creates the entities in index order, with the same ids and models as the saved records, so
    // object 4 finds the record crate_4. The single commit at the end publishes the whole stage at
    // once.
    void Place() {
        auto& crates = world->GetStash<Crate>();
        auto& ids = world->GetStash<Ecs::UniqueId::UniqueIdComponent>();
        for (int i = 0; i < ObjectCount; ++i) {
            const Entity entity = world->CreateEntity();
            Crate crate;
            crate.model = models[i % ModelCount];
            crates.Set(entity, std::move(crate));
            ids.Set(entity, {uniqueIds[i]});
            placed.push_back(entity);
        }
        world->Commit();
    }
    // The next stage: the objects go, the templates stay in the database.
    void Clear() {
        for (const Entity& entity : placed) {
            world->DisposeEntity(entity);
        }
        placed.clear();
        // The next stage brings the same unique ids back, so the registry is emptied together with
        // the entities.
        registry->RemoveAll({});
        world->Commit();
    }

    std::filesystem::path root;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<Stages::StageStateRepository> repository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<CrateSpawnSystem> system = std::make_shared<CrateSpawnSystem>();
    std::vector<std::shared_ptr<CrateModel>> models;
    std::vector<std::string> uniqueIds;
    std::vector<Entity> placed;
    // Declared last, so the world is destroyed before the system, registry and database used
    // within it.
    std::unique_ptr<World> world;
};

// One pass that spawns all 1,000 objects (their templates cached).
void BM_SpawnPass(benchmark::State& state) {
    SpawnWorld bench;
    int spawned = 0;
    for (auto _ : state) {
        // Clearing and placing are kept out of the time, which leaves the single update that
        // spawns the stage. On the first iteration Clear finds no placed entities.
        state.PauseTiming();
        bench.Clear();
        bench.Place();
        state.ResumeTiming();
        bench.world->Update(0.016f);
        state.PauseTiming();
        // Counted while the timer is stopped. A result of 1,000 shows that the whole stage was
        // spawned within one update.
        spawned = static_cast<int>(bench.world->GetStash<CrateComponent>().Count());
        state.ResumeTiming();
    }
    state.counters["spawned"] = spawned;
}

// A pass with nothing waiting: the cost of the empty filter, allocating nothing.
void BM_IdleSpawnPass(benchmark::State& state) {
    SpawnWorld bench;
    bench.Place();
    // This update spawns the placed stage, so the timed updates find no object left to spawn. The
    // allocation count is read after it for the same reason.
    bench.world->Update(0.016f);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        bench.world->Update(0.016f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace

// The minimum of five repetitions is reported because interference from the rest of the machine
// tends to add time.
BENCHMARK(BM_SpawnPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Minimum);
// No repetition count is set here, so the minimum appears when repetitions are requested on the
// command line.
BENCHMARK(BM_IdleSpawnPass)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
