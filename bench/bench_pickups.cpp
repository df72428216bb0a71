// links: cobbleton_items
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupAnimation.h"
#include "items/pickups/PickupFactory.h"
#include "items/pickups/PickupProvider.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/pickups/PickupSystems.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/tween/TweenManager.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;
using namespace Cobbleton;

// Members are built in the order they are declared: the loop needs the clock, the four members
// after it need the loop, and runtime takes the address of events. Reordering them would pass on
// objects that are not built yet. They are destroyed in the reverse order, so the loop outlives
// what was built on it.
struct Engine {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Kestrel::Engine::PlatformEvents events{loop};
    Kestrel::Engine::Runtime runtime{loop, {}, &events};
    Kestrel::Tween::TweenManager tweens{loop};
};

// Pickup objects kept and reused as the stage's pool does; `created` counts the objects it made.
class ReusingPool final : public Items::PickupFactory::IPickupPool {
public:
    // Hands out the most recently returned pickup first and builds a new one when none is idle.
    // The warm benchmark relies on this, since a drop that finds enough idle objects leaves
    // `created` as it was.
    std::shared_ptr<Items::PickupProvider> Spawn() override {
        if (!idle.empty()) {
            // Copied before the pop, so the pickup still has an owner once the vector lets go of
            // its pointer.
            auto provider = idle.back();
            idle.pop_back();
            provider->GetGameObject().SetActive(true);
            return provider;
        }
        GameObject& object = GameObject::Create("Pickup");
        // The object is switched off while it is put together, so the provider already has its
        // collider and animation when the object turns active.
        object.SetActive(false);
        auto& provider = object.AddComponent<Items::PickupProvider>();
        provider.GetData().collider = &object.AddComponent<Kestrel::Engine::SphereCollider>();
        provider.GetData().idleAnimation = &object.AddComponent<Items::PickupAnimation>();
        object.SetActive(true);
        ++created;
        // Room for 64 idle pickups up front means the returns from a drop of 50 do not grow the
        // vector. Once the capacity is there, later calls change nothing.
        idle.reserve(64);
        return std::static_pointer_cast<Items::PickupProvider>(provider.shared_from_this());
    }
    // A pickup must come back once per Spawn. A second push of the same pointer would let two
    // later spawns share one object.
    void Despawn(const std::shared_ptr<Items::PickupProvider>& provider) override {
        provider->GetGameObject().SetActive(false);
        idle.push_back(provider);
    }
    std::vector<std::shared_ptr<Items::PickupProvider>> idle;
    int created = 0;
};

// Drives the pickup systems through a real world. Drop queues a request entity, and the following
// Frame calls let the systems turn it into pickups, move them and hand them back to the pool
// through the factory.
struct PickupStage {
    PickupStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        settings->groupDivider = 0;
        // At 60 frames a second this is 6e10 frames, so lying pickups keep counting their
        // lifetimes without running out during a run.
        settings->pickupLifetime = 1e9f;
        // Spawning and collecting take 0.1 s each, about 6 frames at 1/60 s. The benchmarks choose
        // their warm-up lengths from this: 10 frames for landing, 20 for landing and collecting.
        settings->spawnPickupTime = 0.1f;
        settings->collectPickupTime = 0.1f;
        factory = std::make_shared<Items::PickupFactory>(pool, nullptr, settings);
        // The instantiate and despawn systems get the same factory, and with it the same pool, so
        // a pickup despawned in the cleanup phase is ready for a later spawn.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Ecs::Timers::TimerSystem>(),
                std::make_shared<Items::PickupSpawnSystem>(settings, nullptr, nullptr, nullptr),
                std::make_shared<Items::PickupInstantiateSystem>(factory),
                std::make_shared<Items::PickupLifetimeSystem>(),
                std::make_shared<Items::PickupCollectTrackSystem>(),
                std::make_shared<Items::PickupCollectSystem>(settings)},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Ecs::Transition::TransitionAnimationSystem>(),
                std::make_shared<Items::PickupDropFinalizeSystem>(settings),
                std::make_shared<Items::PickupCollectFinalizeSystem>(nullptr)},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Items::PickupDespawnSystem>(factory),
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));
        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        world->GetStash<Items::ResourceTemplate>().Set(wood, Items::ResourceTemplate{false, false});
        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player"});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        Frame();
    }
    // The body runs before the members are destroyed, so the world is disposed while the systems,
    // the pool and the engine still exist.
    ~PickupStage() { world->Dispose(); }

    // Calls the four world phases directly, one fixed step to a frame, without going through the
    // engine's frame driver.
    void Frame() {
        world->FixedUpdate(1.0f / 60.0f);
        world->Update(1.0f / 60.0f);
        world->LateUpdate(1.0f / 60.0f);
        world->CleanupUpdate(1.0f / 60.0f);
    }
    // Creates a request and returns; no pickup exists until a later Frame. A count of 50 becomes
    // 50 entries of one wood each, not one entry of 50.
    void Drop(int count, bool autoPickup) {
        const Entity request = world->CreateEntity();
        world->GetStash<Items::SpawnPickup>().Set(
            request, Items::SpawnPickup{std::vector<Items::CountedEntityItem>(count, Items::CountedEntityItem(wood, 1)),
                                        {{0, 0, 0}, 1}, {{0, 0, 0}, 3}, {}, autoPickup,
                                        Items::ItemSourceType::ResourceContainer, "TREE"});
    }

    // Declared first so that it is built before the world and the pool and destroyed after them.
    Engine engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Items::PickupSystemSettings> settings = std::make_shared<Items::PickupSystemSettings>();
    std::shared_ptr<ReusingPool> pool = std::make_shared<ReusingPool>();
    std::shared_ptr<Items::PickupFactory> factory;
    Entity wood;
    Entity player;
};

// A stage frame with 1,000 lying pickups counting their lifetimes and 100 in flight.
void BM_LyingAndFlyingPickupsFrame(benchmark::State& state) {
    PickupStage stage;
    stage.Drop(1000, false);
    for (int i = 0; i < 10; ++i) {
        stage.Frame();
    }
    // The systems share this settings object. Raising the time after the first 1,000 have landed
    // keeps the next 100 in flight for the whole run.
    stage.settings->spawnPickupTime = 1e9f;
    stage.Drop(100, false);
    // This frame takes up the request, so creating the 100 pickups stays out of the timing and the
    // allocation count.
    stage.Frame();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// With warm pools: a drop of 50, landed and collected at once; objects created per drop.
void BM_WarmDropOfFifty(benchmark::State& state) {
    PickupStage stage;
    stage.Drop(50, true);
    // 0.1 s of spawning and 0.1 s of collecting make about 12 frames, so 20 leave a margin for the
    // pickups to get back to the pool.
    for (int i = 0; i < 20; ++i) {
        stage.Frame();
    }
    const int warm = stage.pool->created;
    for (auto _ : state) {
        stage.Drop(50, true);
        // One iteration covers a whole drop, so the reported time is that of 20 frames and not of
        // one.
        for (int i = 0; i < 20; ++i) {
            stage.Frame();
        }
    }
    // With 50 objects made in the warm-up and still 50 at the end, the result is 0. Anything above
    // 0 means that some drops found too few idle pickups.
    state.counters["objects/drop"] =
        static_cast<double>(stage.pool->created - warm) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LyingAndFlyingPickupsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmDropOfFifty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
