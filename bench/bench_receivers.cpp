// links: cobbleton_items
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "items/carry/CarryItem.h"
#include "items/carry/CarryItemSystems.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "items/storage/ItemStorageComponents.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ItemTransactionSystems.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/CommonControls.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerSystem.h"

#include "AllocationCounter.h"
#include "EngineRig.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;
using namespace Cobbleton;

using BenchSupport::EngineRig;
using BenchSupport::FrameTime;

// Returns a child that already has a RectTransform. MakePools relies on this when it fetches that
// component for a balloon's layout root.
GameObject& Child(GameObject& parent, const char* name) {
    GameObject& child = GameObject::Create(name, &parent.GetTransform());
    child.AddComponent<Kestrel::Engine::RectTransform>();
    return child;
}

// 200 receivers asking wood and stone, each with its balloon; the player holds plenty and touches
// `touched` of them; their prices never fill, so the pulls (one of each item) go on every 0.1 s.
struct ReceiverStage {
    // The first `touched` receivers go into the player's contact list; 0 leaves the list empty,
    // and a number above 200 means all of them. The pools are set up before the receivers are
    // made, since each receiver spawns a balloon.
    explicit ReceiverStage(int touched) {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        MakePools();
        // A flight of 0.3 s is longer than the 0.1 s between pulls, so a new pull starts while
        // earlier ones are still under way, about three at a time for an item.
        transactions->delay = 0.1f;
        transactions->steps = 10;
        transactions->flyTime = 0.3f;
        // A flat curve: every pull is one of each item, so the pulls go on for as long as it runs.
        transactions->transactionCurve =
            Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 0);
        // The receiver tracking and transaction register systems share one settings object, so a
        // change to it reaches both.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            // The storages' change marks go at each frame's end, as on the stage.
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{std::make_shared<Items::ItemStorageDisposeSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Ecs::Timers::TimerSystem>(),
                std::make_shared<Items::CarryItemPickupSystem>(carry),
                std::make_shared<Items::CarryItemDropSystem>(),
                std::make_shared<Items::CarryItemRequestSystem>(nullptr),
                std::make_shared<Items::CarryItemPlacementSystem>(),
                std::make_shared<Items::CarryItemMarkerQueueSystem>(),
                std::make_shared<Items::ItemReceiverTrackSystem>(transactions),
                std::make_shared<Items::ItemTransactionRegisterSystem>(transactions),
                std::make_shared<Items::ItemTransactionSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Items::CarryItemViewSystem>(),
                std::make_shared<Items::CarryItemAnimationSystem>(),
                std::make_shared<Items::CarryItemFeedbackSystem>(),
                std::make_shared<Items::ItemReceiverViewSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));
        wood = Template("RES_WOOD");
        stone = Template("RES_STONE");
        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player"});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        // 1 << 30 is 1,073,741,824, which still fits a 32-bit int; one more shift would not. Five
        // receivers taking one every 0.1 s use 50 a second, so the stock lasts about 21 million
        // simulated seconds.
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(wood, 1 << 30);
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(stone, 1 << 30);
        for (int i = 0; i < 200; ++i) {
            const Entity zone = world->CreateEntity();
            GameObject& object = GameObject::Create("Receiver");
            // The price equals the player's whole stock, so no receiver can be filled while
            // several share it or within the length of a run.
            std::vector<Items::CountedEntityItem> price{{wood, 1 << 30}, {stone, 1 << 30}};
            world->GetStash<Items::ItemStorage>().Set(zone, Items::ItemStorage::Create(&object.GetTransform()));
            // The zone entity names itself as the owner of the storage, because its ItemStorage
            // sits on the same entity.
            world->GetStash<Items::ItemStorageZone>().Set(zone, Items::ItemStorageZone{zone});
            // The balloon is spawned from the price before the price is moved into the receiver
            // below. The other way round it would be given a moved-from list.
            world->GetStash<Items::ItemReceiverView>().Set(
                zone, Items::ItemReceiverView{{}, balloons->Spawn(&object.GetTransform(), price)});
            Items::ItemReceiver receiver;
            receiver.id = "RECEIVER";
            receiver.items = std::move(price);
            world->GetStash<Items::ItemReceiver>().Set(zone, std::move(receiver));
            if (i < touched) {
                touching.push_back(zone);
            }
        }
        Frame();
    }
    // Disposes the world while the pools and the engine objects behind the balloons still exist,
    // as members are destroyed after this body.
    ~ReceiverStage() { world->Dispose(); }

    // Counts wood alone, so a difference of two readings leaves out the stone that is pulled along
    // with it.
    int Held() const { return world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_WOOD"); }
    Entity Template(const char* id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{false, false});
        return entity;
    }
    // Sets up the price views first and then the balloons that draw on them. Both pools share one
    // object model, and their callbacks build an object, connect its parts and return its
    // component.
    void MakePools() {
        auto model = std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime);
        views->SetObjects(model, nullptr);
        views->Setup(Kestrel::Di::MemoryPoolSettings{}, [] {
            GameObject& entry = GameObject::Create("ReceiverPriceView");
            entry.AddComponent<Kestrel::Engine::RectTransform>();
            // The item view sits on the entry itself, while the icon, count, blocked background
            // and checkmark are children of it. The pointers stay within one object tree, so the
            // parts live and go together.
            auto& itemView = entry.AddComponent<Ui::ItemView>();
            itemView.icon = &Child(entry, "Icon").AddComponent<Kestrel::Engine::Image>();
            itemView.count = &Child(entry, "Count").AddComponent<Kestrel::Engine::Text>();
            auto& view = entry.AddComponent<Items::ItemReceiverPriceView>();
            view.itemView = &itemView;
            view.blockedBackground = &Child(entry, "Blocked");
            view.checkmark = &Child(entry, "Check");
            return std::static_pointer_cast<Items::ItemReceiverPriceView>(view.shared_from_this());
        });
        balloons->SetObjects(model, nullptr);
        // The callback captures its own shared pointer to the price view pool, not the stage, so
        // the pool stays alive for as long as the callback does.
        balloons->Setup(Kestrel::Di::MemoryPoolSettings{}, [pool = views] {
            GameObject& object = GameObject::Create("ReceiverBalloon");
            object.AddComponent<Kestrel::Engine::RectTransform>();
            auto& balloon = object.AddComponent<Items::ItemReceiverBalloon>();
            balloon.containerRoot = Child(object, "Layout").GetComponent<Kestrel::Engine::RectTransform>();
            // The balloon gets the pool before it is returned, so it is ready when a receiver
            // spawns it with a price.
            balloon.Construct(pool);
            return std::static_pointer_cast<Items::ItemReceiverBalloon>(balloon.shared_from_this());
        });
    }
    // One frame with the player touching its receivers (its detector's step, as the collision
    // systems leave it).
    void Frame() {
        auto& frames = world->GetStash<Units::CollisionUpdateFrame>();
        // The contacts are written when they are missing and otherwise reused, so a steady frame
        // does not build a new list.
        if (!frames.Has(player)) {
            Units::CollisionUpdateFrame frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions(touching);
            frames.Set(player, std::move(frame));
        }
        // Unlike the contacts, this mark is set in each frame, before the phases run, so the
        // systems find it there even if it was taken off in the frame before.
        world->GetStash<Units::CollisionDataReady>().Set(player, {});
        world->FixedUpdate(FrameTime);
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    // The pools, the world and the systems are declared after the engine and therefore destroyed
    // before it.
    EngineRig engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    // Both pools exist before the constructor body runs, which is why MakePools can set them up
    // without creating them.
    std::shared_ptr<Items::ItemReceiverPriceView::Pool> views = std::make_shared<Items::ItemReceiverPriceView::Pool>();
    std::shared_ptr<Items::ItemReceiverBalloon::Pool> balloons = std::make_shared<Items::ItemReceiverBalloon::Pool>();
    std::shared_ptr<Items::ItemTransactionSettings> transactions = std::make_shared<Items::ItemTransactionSettings>();
    std::shared_ptr<Items::CarryItemSettings> carry = std::make_shared<Items::CarryItemSettings>();
    Units::EntityList touching;
    Entity wood;
    Entity stone;
    Entity player;
};

// 200 receivers with balloons, the player touching 5 that pull both items every 0.1 s: the
// receiver, transfer and carry systems, and the balloons updated as the player's storage changes.
void BM_TwoHundredReceiversFivePulling(benchmark::State& state) {
    ReceiverStage stage(5);
    // These frames are not measured. They let the first pulls start and land and the containers
    // grow, so that the loop below sees the steady state.
    for (int i = 0; i < 120; ++i) {
        stage.Frame();
    }
    const int heldBefore = stage.Held();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
    }
    // Converted to double so that the divisions below keep their fractions.
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(BenchSupport::Allocations() - before) / frames;
    // The rate is per simulated second, not per second of real time. Five receivers each pulling
    // one wood every 0.1 s should give about 50; a much lower figure means the pulls have stopped
    // and the timing no longer shows the intended load.
    state.counters["pulled/s"] = static_cast<double>(heldBefore - stage.Held()) / (frames * FrameTime);
}

// The same stage with nobody in a zone: what the balloons and systems cost standing still.
void BM_TwoHundredReceiversIdle(benchmark::State& state) {
    // With 0 the contact list is empty, but the 200 receivers and balloons are all there, so the
    // difference from the benchmark above is the cost of pulling.
    ReceiverStage stage(0);
    for (int i = 0; i < 120; ++i) {
        stage.Frame();
    }
    // Read after the warm-up, so building the stage and its first frames do not count as
    // allocations per frame.
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TwoHundredReceiversFivePulling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoHundredReceiversIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
