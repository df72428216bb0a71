// links: cobbleton_buildings_exchange cobbleton_content_choice cobbleton_items
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeSystems.h"
#include "content/choice/ChoiceObject.h"
#include "content/choice/ChoiceObjectComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"
#include "EngineRig.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

using BenchSupport::EngineRig;
using BenchSupport::FrameTime;

// 20 exchange buildings and 20 choice objects; the player stands in 3 of each, every window already
// answered or closed by its button (so none opens): the frames of a player idling among them.
struct MarketStage {
    // The order matters: the one-frame plugin hook runs before the world is made, the templates
    // come before the recipes and storage that refer to them, and the contact list is complete
    // before the closing Frame() reads it.
    MarketStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        // The two track systems run in Update and the window system in LateUpdate, so within one
        // Frame() the refresh comes after the tracking. The track systems get null for all their
        // constructor arguments; the scene is arranged so that no window opens.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Buildings::ExchangeBuildingTrackSystem>(nullptr, nullptr, nullptr),
                std::make_shared<Content::ChoiceObjectTrackSystem>(nullptr, nullptr)},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{std::make_shared<Buildings::ExchangeWindowSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
        const Entity wood = Template("RES_WOOD");
        const Entity gold = Template("RES_GOLD");
        // One recipe pairs 4 wood with 1 gold, and the same list goes to all 20 buildings. The
        // player's 100 wood is 25 times the recipe's 4, so wood is never short.
        const std::vector<Buildings::ExchangeRecipe> recipes{
            Buildings::ExchangeRecipe{"EXR_WOOD_GOLD", {wood, 4}, {gold, 1}}};
        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player"});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        // The storage has to be set on the player before it can be fetched and filled in place.
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(wood, 100);
        for (int i = 0; i < 20; ++i) {
            const Entity building = world->CreateEntity();
            world->GetStash<Buildings::ExchangeBuildingComponent>().Set(
                building, Buildings::ExchangeBuildingComponent{"EXB_MARKET", recipes});
            world->GetStash<Buildings::ExchangeViewComponent>().Set(building, Buildings::ExchangeViewComponent{false});
            const Entity choice = world->CreateEntity();
            world->GetStash<Buildings::ChoiceObjectComponent>().Set(choice, Buildings::ChoiceObjectComponent{"CHO_STRANGER"});
            // Closed by its button while the player stays: no new window until the player leaves.
            world->GetStash<Content::ChoiceObjectViewComponent>().Set(choice, Content::ChoiceObjectViewComponent{{}, true});
            // Passes 0, 1 and 2 add a building and a choice object each, which gives the six
            // contacts. The other 34 objects stay in the world untouched.
            if (i < 3) {
                touching.push_back(building);
                touching.push_back(choice);
            }
        }
        // This first frame attaches the contact list to the player, so it must follow the loop
        // that fills touching.
        Frame();
    }
    // The world is disposed while the systems holder and the engine rig still exist; the members
    // are destroyed after this body, in reverse order of declaration.
    ~MarketStage() { world->Dispose(); }

    // Puts both an item and a resource template on a new entity. Recipes and storage refer to the
    // item by the returned entity, not by the id string.
    Entity Template(const char* id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{false, false});
        return entity;
    }
    // One frame with the player in contact with its six objects (entered long ago).
    void Frame() {
        auto& frames = world->GetStash<Units::CollisionUpdateFrame>();
        // The list is built only when the player has none, so a steady frame does not pay for
        // copying the contacts. For the same reason, later changes to touching do not reach a list
        // that is already attached.
        if (!frames.Has(player)) {
            Units::CollisionUpdateFrame frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions(touching);
            frames.Set(player, std::move(frame));
        }
        // Set again on every frame, ahead of all four updates, so its presence does not depend on
        // what the previous frame left behind.
        world->GetStash<Units::CollisionDataReady>().Set(player, {});
        world->FixedUpdate(FrameTime);
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    // Declared first, so the rig is built before the world and destroyed after it.
    EngineRig engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Units::EntityList touching;
    Entity player;
};

// The two track systems and the window refresh with no window open (the target: under 5 us).
void BM_TwentyMarketsTwentyChoicesSixTouched(benchmark::State& state) {
    MarketStage stage;
    // These 120 frames come on top of the one in the constructor and let first-use allocations
    // happen before the baseline is read.
    for (int i = 0; i < 120; ++i) {
        stage.Frame();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        stage.Frame();
    }
    // An average over all timed frames: 500 allocations in 1000 frames give 0.5. The casts keep
    // that fraction, which integer division would drop.
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TwentyMarketsTwentyChoicesSixTouched)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
