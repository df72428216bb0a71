// links: cobbleton_items cobbleton_analytics cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/QuietAnalyticEventsSender.h"
#include "../tests/support/QuietGameLogger.h"
#include "items/backport/InventoryModelBackportSystem.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "platform/ecs/World.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

// Every storage gains one item and spends one, through the aspect, as gameplay does.
class StorageTraffic final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    // Keeps the address of the vector, not a copy, so the vector must outlive the system, and
    // holders added after construction are visited too.
    explicit StorageTraffic(const std::vector<Entity>& holders, Entity wood) : holders(&holders), wood(wood) {}
    // The factory is fetched once here; OnUpdate uses it without a null check, so waking has to
    // come first.
    void OnAwake() override { factory = &World()->GetAspectFactory<Items::ItemStorageAspect>(); }
    void OnUpdate(float) override {
        const Items::CountedEntityItem one(wood, 1);
        for (const Entity holder : *holders) {
            const Items::ItemStorageAspect aspect = factory->Get(holder);
            // Adding before removing takes a storage from 5 to 6 and back to 5, so every frame
            // starts from the same amounts and the load doesn't drift.
            aspect.AddItem(one, Items::ItemSourceType::EnemyDrop, std::nullopt);
            aspect.RemoveItem(one, Items::SpendResourceType::Build, std::nullopt);
        }
    }

private:
    const std::vector<Entity>* holders;
    Entity wood;
    Kestrel::Ecs::AspectFactory<Items::ItemStorageAspect>* factory = nullptr;
};

// Builds a world with one resource and `count` storages, installs the systems and runs a few
// frames, so that a finished stage is ready to be timed.
struct StorageStage {
    explicit StorageStage(int count) {
        Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Cobbleton::Ecs::CobbleWorld>(world);
        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        world->GetStash<Items::ResourceTemplate>().Set(wood, Items::ResourceTemplate{false, false});
        // The model starts with the same 5 wood that each storage receives below, so it agrees
        // with the player's storage from the outset.
        model->Initialize({{wood, 5}});
        for (int i = 0; i < count; ++i) {
            const Entity holder = world->CreateEntity();
            Items::ItemStorage storage = Items::ItemStorage::Create(nullptr);
            storage.AddItem({wood, 5});
            // The storage is filled before it is moved into the stash; the local must not be used
            // afterwards.
            world->GetStash<Items::ItemStorage>().Set(holder, std::move(storage));
            holders.push_back(holder);
        }
        // Marks the first holder alone as the player's. This needs at least one holder, so `count`
        // must be 1 or more.
        world->GetStash<Units::PlayerUnitStateComponent>().Set(holders.front(), Units::PlayerUnitStateComponent{"player"});
        // The traffic is listed ahead of the system that mirrors into the model. It receives the
        // address of this stage's own vector, so the stage must stay where it was built.
        std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems{std::make_shared<StorageTraffic>(holders, wood),
                                                                    std::make_shared<Items::InventoryModelBackportSystem>(model)};
        cobble->PushSystems(std::make_shared<Cobbleton::Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{std::make_shared<Items::ItemStorageDisposeSystem>()},
            systems, std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Cobbleton::Ecs::SystemGroupIds::Stage));
        // Keeps the work of the first frames, such as waking the systems, out of the measurement.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }
    // The systems are popped while the world is still alive; the members are destroyed after this
    // body, `cobble` before `world` because it is declared later.
    ~StorageStage() {
        cobble->PopSystems();
        world->Dispose();
    }
    // One frame is these three phases in this order; there is no fixed update, and the group's
    // fixed list is empty.
    void Frame() {
        world->Update(0.02f);
        world->LateUpdate(0.02f);
        world->CleanupUpdate(0.02f);
    }

    std::shared_ptr<World> world;
    std::unique_ptr<Cobbleton::Ecs::CobbleWorld> cobble;
    // Default initialisers run before the constructor body, so the model already exists when the
    // body calls Initialize on it.
    std::shared_ptr<Items::InventoryModel> model = std::make_shared<Items::InventoryModel>(
        std::make_shared<Items::BackpackModel>(), std::make_shared<Testing::QuietAnalyticEventsSender>(),
        std::make_shared<Testing::QuietGameLogger>());
    Entity wood;
    std::vector<Entity> holders;
};

// 1,000 storages with an add and a removal each per frame, the player's mirrored into the model.
void BM_StorageFrame(benchmark::State& state) {
    StorageStage stage(static_cast<int>(state.range(0)));
    // Taken once the stage is built, so neither its set-up nor its three first frames count as
    // allocations per frame.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StorageFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
