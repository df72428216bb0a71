// links: cobbleton_buildings_workshop cobbleton_items
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/workshop/WorkshopComponents.h"
#include "buildings/workshop/WorkshopSystems.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"

#include "EngineRig.h"
#include "FrameTiming.h"

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using namespace Cobbleton;

using BenchSupport::EngineRig;
using BenchSupport::FrameTime;

// 30 repaired workshops, the player touching 20 of them, each window long since queued and closed
// by its button (so none opens again): the frames of a player idling among them, with no entry,
// exit, fight or storage change.
struct WorkshopStage {
    WorkshopStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Bench");
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Buildings::WorkshopTrackSystem>(nullptr, nullptr)},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{std::make_shared<Buildings::WorkshopWindowSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{}, Ecs::SystemGroupIds::Stage));
        const Entity wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player"});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(wood, 100);
        for (int i = 0; i < 30; ++i) {
            const Entity workshop = world->CreateEntity();
            world->GetStash<Buildings::WorkshopComponent>().Set(
                workshop, Buildings::WorkshopComponent{"WB_TOOL_" + std::to_string(i), {}, {}});
            // Queued once and closed by its button: it opens again only after the player leaves.
            world->GetStash<Buildings::WorkshopViewComponent>().Set(workshop, Buildings::WorkshopViewComponent{{}, true});
            world->GetStash<Buildings::ToolWorkshopComponent>().Set(workshop, {});
            if (i < 20) {
                touching.push_back(workshop);
            }
        }
        Frame();
    }
    ~WorkshopStage() { world->Dispose(); }

    // One frame with the player in contact with its twenty workshops (entered long ago).
    void Frame() {
        auto& frames = world->GetStash<Units::CollisionUpdateFrame>();
        if (!frames.Has(player)) {
            Units::CollisionUpdateFrame frame = Units::CollisionUpdateFrame::Create();
            frame.SetCollisions(touching);
            frames.Set(player, std::move(frame));
        }
        world->GetStash<Units::CollisionDataReady>().Set(player, {});
        world->FixedUpdate(FrameTime);
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    EngineRig engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Units::EntityList touching;
    Entity player;
};

// The contact tracking and the window upkeep in an idle frame (the target: under 5 us, nothing
// allocated).
void BM_ThirtyWorkshopsTwentyTouched(benchmark::State& state) {
    WorkshopStage stage;
    BenchSupport::TimeFrames(state, 120, [&] { stage.Frame(); });
}

BENCHMARK(BM_ThirtyWorkshopsTwentyTouched)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
