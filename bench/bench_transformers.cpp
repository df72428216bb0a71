// links: cobbleton_buildings_transformers
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/transformers/TransformerConditions.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/utilities/LimitedResource.h"

#include "AllocationCounter.h"
#include "FrameTiming.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Times frames of a world whose transformers are set up once and then left alone. The stage's
// constructor pushes the systems, creates the templates, zones, transformers and trackers, commits
// them and runs one frame, so the work of the first pass is over before timing starts. The
// benchmark then hands the stage's frame call to BenchSupport::TimeFrames. The destructor pops the
// systems before it disposes of the world they work on.
constexpr int Transformers = 20;
// Sets both the number of entries in the level table and the number of trackers per transformer,
// so changing it alters both. With 20 transformers it gives 20 * 5 = 100 trackers, the count in
// the benchmark's name.
constexpr int HandlersEach = 5;
constexpr float FrameTime = 1.0f / 60.0f;

// 20 active transformers of five levels, each zone holding part of a wood-and-stone price, and the
// price trackers of their five handlers (100, all tracking): the frames where nothing is delivered
// and nothing upgrades.
struct TransformerStage {
    TransformerStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("Transformers");
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        // The lists go by phase: initializers, update, fixed, late, cleanup. The four transformer
        // systems run in update, and the destroy-entity system is the one in cleanup, so Frame has
        // to drive that phase too.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Buildings::TransformerItemPriceConditionTrackSystem>(),
                std::make_shared<Buildings::TransformerLevelConditionTrackSystem>(nullptr),
                std::make_shared<Buildings::TransformerUpgradeSystem>(nullptr, nullptr, nullptr),
                std::make_shared<Buildings::TransformerViewSystem>(nullptr, Kestrel::CancellationToken{})},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));

        const Entity wood = Template("RES_WOOD");
        const Entity stone = Template("RES_STONE");
        // One level table is built once and its pointer is handed to each transformer, so a change
        // made through one of them would show in the others.
        auto levels = std::make_shared<std::vector<Buildings::TransformerBuildingLevel>>();
        // Prices grow with the level: level 1 costs 3 wood and 2 stone, level 5 costs 15 wood and
        // 10 stone.
        for (int level = 1; level <= HandlersEach; ++level) {
            levels->push_back(Buildings::TransformerBuildingLevel{
                level, {Items::CountedEntityItem(wood, 3 * level), Items::CountedEntityItem(stone, 2 * level)}, 1.5f});
        }
        for (int i = 0; i < Transformers; ++i) {
            // The ids run from TB_MILL_100 to TB_MILL_119. The same text goes to the zone, the
            // transformer, its world object and its trackers, so it must stay equal in those
            // places.
            const std::string uniqueId = "TB_MILL_" + std::to_string(100 + i);
            const Entity zone = world->CreateEntity();
            Buildings::ResourceStorageInputZone input;
            input.id = uniqueId;
            // The zone is one short of each resource of the level 1 price: 2 of 3 wood here, 1 of
            // 2 stone below. Filling both would meet the price and end the idle state being timed.
            input.limitedResources.insert_or_assign("RES_WOOD", Utils::LimitedResource(Items::CountedEntityItem(wood, 2), 3));
            input.limitedResources.insert_or_assign("RES_STONE", Utils::LimitedResource(Items::CountedEntityItem(stone, 1), 2));
            // Equals the level 1 price added up, 3 wood plus 2 stone, while the zone starts with 2
            // + 1 = 3 items.
            input.totalLimit = 5;
            world->GetStash<Buildings::ResourceStorageInputZone>().Set(zone, std::move(input));

            const Entity entity = world->CreateEntity();
            Buildings::TransformerComponent transformer;
            transformer.id = uniqueId;
            transformer.storageInputEntity = zone;
            transformer.levels = levels;
            world->GetStash<Buildings::TransformerComponent>().Set(entity, std::move(transformer));
            world->GetStash<Stages::WorldObjectComponent>().Set(entity, Stages::WorldObjectComponent{"TB_MILL", uniqueId});
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
            for (int h = 0; h < HandlersEach; ++h) {
                const Entity trackerEntity = world->CreateEntity();
                Buildings::TransformerItemPriceTracker tracker;
                tracker.SetShouldTrack(true);
                tracker.id = uniqueId;
                // The totals match what the zone holds, 2 wood and 1 stone, so the trackers start
                // in agreement with it.
                tracker.totalCount.insert_or_assign("RES_WOOD", 2);
                tracker.totalCount.insert_or_assign("RES_STONE", 1);
                world->GetStash<Buildings::TransformerItemPriceTracker>().Set(trackerEntity, std::move(tracker));
            }
        }
        world->Commit();
        Frame();
    }
    ~TransformerStage() {
        cobble->PopSystems();
        world->Dispose();
    }

    // The level prices and the zone contents refer to the entity returned here, so both templates
    // are made before either is built.
    Entity Template(const char* id) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{false, false});
        return entity;
    }
    void Frame() {
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }

    // Declared before the wrapper below, so it is also released after it.
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
};

// The price and level track systems, the upgrade and the view systems with no delivery and no
// upgrade (the target: under 15 us, no allocation).
void BM_TwentyTransformersHundredPriceTrackersIdle(benchmark::State& state) {
    TransformerStage stage;
    BenchSupport::TimeFrames(state, 120, [&] { stage.Frame(); });
}

BENCHMARK(BM_TwentyTransformersHundredPriceTrackersIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
