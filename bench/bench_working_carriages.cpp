// links: cobbleton_home cobbleton_home_ui cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/components/FactoryTemplate.h"
#include "home/factory/FactoryAspect.h"
#include "home/factory/FactoryComponents.h"
#include "home/factory/FactorySystems.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/reception/CarriageWorkerPlacement.h"
#include "home/reception/ReceptionComponents.h"
#include "home/reception/ReceptionSystems.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "home/ui/WorkplaceViewSystem.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/ecs/World.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

#include "AllocationCounter.h"
#include "EngineRig.h"
#include "FrameTiming.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// The number of workers follows from this: two per factory, hence 100.
constexpr int Factories = 50;
using BenchSupport::EngineRig;
using BenchSupport::FrameTime;

// 50 built factories of wood, each with two workers at work (a 60 s cycle running, 3 of 10 stored)
// and a skin whose one workplace shows the first worker's figure, and the reception holding all 100
// inhabitants: the frames between cycle ends.
struct FactoryTrain {
    FactoryTrain() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Factories");
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        // The lists are given by phase: initializers, update, fixed, late and cleanup. Only the
        // update and late lists hold systems, which is why Frame runs no fixed step.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{std::make_shared<Home::FactoryProcessSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Home::FactoryRestoreProducedItemsSystem>(),
                std::make_shared<Home::ReceptionAssignmentSystem>(nullptr),
                std::make_shared<Home::WorkplaceViewSystem>(nullptr)},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));

        // This single wood entity is what the factory levels, the receivers and the stored items
        // below all refer to.
        const Entity wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        world->GetStash<Items::ResourceTemplate>().Set(wood, Items::ResourceTemplate{false, false});
        const Entity factoryTemplate = world->CreateEntity();
        Home::FactoryTemplate levels;
        // The first level carries the figures of the fixture: a 60 s cycle, room for 10 and two
        // workers. The timers, receivers and placements below repeat these numbers, so a change
        // here has to be made there too.
        levels.levels.push_back({{wood, 1}, 60, 10, 2, {}});
        levels.levels.push_back({{wood, 2}, 30, 20, 2, {}});
        world->GetStash<Home::FactoryTemplate>().Set(factoryTemplate, levels);
        const Entity inhabitantTemplate = world->CreateEntity();
        // One template is shared by all 100 inhabitants; each worker refers to it by its entity.
        world->GetStash<Home::InhabitantHomeTemplate>().Set(
            inhabitantTemplate,
            Home::InhabitantHomeTemplate{"INH_HOME_1", nullptr, nullptr, {}, {{1, 0, {}}, {2, 0, {}}}, Home::InhabitantRole::Any});

        Kestrel::Engine::GameObject& figure = Kestrel::Engine::GameObject::Create("Figure");
        figure.AddComponent<Kestrel::Engine::Animation>().SetPlayAutomatically(false);
        // A shared pointer to the one figure, which every worker's view component receives below;
        // no figure is created per worker.
        const auto figureTemplate = std::static_pointer_cast<Kestrel::Engine::GameObject>(figure.shared_from_this());
        // Created before the factories because the loop below adds each worker to its list of
        // inhabitants.
        const Entity reception = world->CreateEntity();
        world->GetStash<Home::ReceptionComponent>().Set(reception, Home::ReceptionComponent::Create());
        for (int i = 0; i < Factories; ++i) {
            const Entity factory = world->CreateEntity();
            // Every factory refers to the same template and to index 0, the first of the two
            // levels.
            world->GetStash<Home::BaseCarriageComponent>().Set(factory, {factoryTemplate, 0});
            Kestrel::Engine::GameObject& skinObject = Kestrel::Engine::GameObject::Create("FactorySkin");
            auto& skin = skinObject.AddComponent<Home::CarriageSkin>();
            auto& workplaces = skinObject.AddComponent<Home::CarriageWorkerPlacement>();
            // The skin holds a plain pointer to the placement. Both are components of the same
            // game object.
            skin.workerPlacement = &workplaces;
            Home::Workplace workplace;
            // The slot is the transform of a new child object under this factory's skin, so no two
            // factories share a workplace.
            workplace.inhabitantSlot =
                &Kestrel::Engine::GameObject::Create("Workplace", &skinObject.GetTransform()).GetTransform();
            workplaces.slots.push_back(workplace);
            Home::CarriageSlotComponent slot;
            slot.skin = &skin;
            world->GetStash<Home::CarriageSlotComponent>().Set(factory, slot);
            world->GetStash<Home::IsBuilt>().Set(factory, {});
            // The timer is an entity of its own, and the factory component below refers to it. The
            // first value runs from 30 for factory 0 to 30 + 49 * 0.5 = 54.5 for the last, so the
            // factories are at different points of the cycle.
            const Entity timer = world->CreateEntity();
            // Spread over the cycle; none ends within the measured frames.
            world->GetStash<Ecs::Timers::Timer>().Set(timer, Ecs::Timers::Timer(30.0f + static_cast<float>(i) * 0.5f, 60));
            // The 60 matches both the timer's second value and the cycle of the first level.
            world->GetStash<Home::FactoryComponent>().Set(factory, Home::FactoryComponent{timer, 60});
            Items::ItemReceiver receiver;
            receiver.items.push_back(Items::CountedEntityItem(wood, 10));
            world->GetStash<Items::ItemReceiver>().Set(factory, std::move(receiver));
            // The storage is put into the stash first and filled through Get, so the three pieces
            // of wood go into the component the systems will read. Three is below the limit of 10,
            // so the factory has room to keep working.
            world->GetStash<Items::ItemStorage>().Set(factory, Items::ItemStorage::Create(nullptr));
            world->GetStash<Items::ItemStorage>().Get(factory).AddItem({wood, 3});
            // Built as a local and moved into the stash only after the loop has added both
            // workers.
            Home::WorkerPlacementComponent placement = Home::WorkerPlacementComponent::Create(2, Home::InhabitantRole::Any);
            for (int w = 0; w < 2; ++w) {
                const Entity worker = world->CreateEntity();
                // i * 2 + w gives every worker a distinct name, from INH_0 to INH_99; factory 3
                // with w = 1 gives INH_7.
                world->GetStash<Home::InhabitantHomeComponent>().Set(
                    worker, Home::InhabitantHomeComponent{"INH_" + std::to_string(i * 2 + w), w, inhabitantTemplate});
                world->GetStash<Home::InhabitantHomeView>().Set(worker, Home::InhabitantHomeView{figureTemplate});
                placement.workers.push_back(worker);
                // The same entity goes into the placement and the reception's list, so the two
                // agree from the start and the assignment system is given no inhabitant that is
                // missing from either.
                world->GetStash<Home::ReceptionComponent>().Get(reception).inhabitants.push_back(worker);
            }
            world->GetStash<Home::WorkerPlacementComponent>().Set(factory, std::move(placement));
            // One figure is passed for the single workplace, although the factory has two workers.
            workplaces.SetInhabitants({figure});
            factories.push_back(factory);
        }
        // The commit comes after all entities are complete, and the frame after it takes the
        // systems' first pass over them, so that neither falls into a measurement.
        world->Commit();
        Frame();
    }
    // The systems are taken off the world before it is disposed, the reverse of the setup, where
    // the world came first.
    ~FactoryTrain() {
        cobble->PopSystems();
        world->Dispose();
    }

    void Frame() {
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    // Declared first, so the rig exists before the constructor creates any game object and is
    // destroyed after the world and the other members.
    EngineRig rig;
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    std::vector<Entity> factories;
};

// The factory, reception and workplace systems in a frame with no timer ending, no store and no
// assignment change (the target: under 10 us, no allocation).
void BM_FiftyFactoriesIdleFrame(benchmark::State& state) {
    FactoryTrain train;
    // The lambda borrows `train` by reference, which is fine because the fixture lives until
    // TimeFrames returns.
    BenchSupport::TimeFrames(state, 120, [&] { train.Frame(); });
}

// Times one read of the 50 factories' time left and progress, `read` giving their sum for one.
template <class Read>
void TimeTheFactories(benchmark::State& state, Read read) {
    // No frame runs inside the timed loop, so the timers and stocks stay as the constructor left
    // them and every round reads the same state.
    FactoryTrain train;
    auto& aspects = train.world->GetAspectFactory<Home::FactoryAspect>();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        float sum = 0;
        for (const Entity factory : train.factories) {
            // Fetching the aspect is part of the timed work, for each factory and in each round,
            // in both benchmarks that use this function.
            sum += read(aspects.Get(factory));
        }
        // Keeps the compiler from dropping the reads, whose sum is not used otherwise.
        benchmark::DoNotOptimize(sum);
    }
    // The figure is per round over all factories: 50 allocations a round would mean one for each
    // factory.
    state.counters["allocs/round"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// The time left and the progress of every factory, asked one after the other: each query reads the
// factory's level, workers, stock and timer again.
void BM_FiftyFactoriesTimeLeftAndProgress(benchmark::State& state) {
    // Adding seconds to a fraction has no meaning of its own; the sum only makes sure that both
    // values are computed and used.
    TimeTheFactories(state, [](const Home::FactoryAspect& aspect) { return aspect.TimeLeft() + aspect.Progress(); });
}

// What the train's UI asks of every factory each frame: the time left and the progress, read as the
// factory module reads them, from one pass over each factory (the target: under 5 us for the 50).
void BM_FiftyFactoriesTiming(benchmark::State& state) {
    // Returns the same kind of sum as the benchmark above, but both parts come from one
    // CurrentTiming result, so the gap between the two times shows what the second query costs.
    TimeTheFactories(state, [](const Home::FactoryAspect& aspect) {
        const Home::FactoryAspect::Timing timing = aspect.CurrentTiming();
        return timing.timeLeft + timing.Progress();
    });
}

BENCHMARK(BM_FiftyFactoriesIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyFactoriesTimeLeftAndProgress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyFactoriesTiming)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
