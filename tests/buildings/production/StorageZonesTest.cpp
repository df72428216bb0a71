/*
 * Drives storage zones through scripted player contacts and checks how units move between the
 * inventory and the zones. A test creates zones, names them in `enter` or `exit` and runs frames;
 * Detect turns those lists into the player's collision result, and the collision system turns that
 * into contacts. Transfers run ahead of the collision step, so a contact made in one frame is
 * first served in the next. Input has two stages: a unit leaves the inventory and is reserved in
 * the zone, then a landing moves it into stock. Record collects the units sent off, and LandAll
 * completes them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/storage/StorageSystems.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "units/collision/CollisionComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Ecs::Common::ProcessorComponent;
using Kestrel::Engine::AnimationCurve;

class CountingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<Entity> outputs;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        // Keeps the zone of each output event in order, repeats included; other event types are
        // dropped.
        if (const auto* output = dynamic_cast<const Quest::ResourceStorageOutputEvent*>(&event)) {
            outputs.push_back(output->OutputZoneEntity);
        }
    }
};

// The zone systems in the stage's order, the player's contacts scripted per frame: `enter` and
// `exit` become the player's collision results of the next frame.
class StorageZonesTest : public ::testing::Test {
protected:
    // The table test calls this again in mid-test, so recorded data is cleared and the world,
    // backpack, inventory and quest handler are built anew.
    void SetUp() override {
        events.clear();
        inputFrames.clear();
        quests = std::make_shared<CountingQuestEvents>();
        backpack = std::make_shared<Items::BackpackModel>();
        world = MakeWorld();
        wood = Resource("RES_WOOD");
        gold = Resource("RES_GOLD");
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        inventory = std::make_shared<Items::InventoryModel>(backpack, std::make_shared<QuietAnalyticEventsSender>(),
                                                            std::make_shared<QuietGameLogger>());
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // Detection comes first so that the collision step finds this frame's result. Recording
        // comes before the cleanup steps, while the input frames of this pass still exist.
        builder.Update(std::make_shared<UpdateStep>(events, "detect", [this](World& w) { Detect(w); }))
            .Update(std::make_shared<ResourceStorageInputSystem>(inventory))
            .Update(std::make_shared<ResourceStorageOutputSystem>(inventory, quests))
            .Update(std::make_shared<ResourceStorageCollisionSystem>())
            .Late(std::make_shared<LateStep>(events, "record", [this](World& w) { Record(w); }))
            .Late(std::make_shared<StorageInputCompleteSystem>())
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // A collision result lasts one frame. Left in place, it would be read again in the
                // next one, and switching the detector off would have no effect.
                w.GetStash<Units::CollisionUpdateFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    Entity Resource(const std::string& id, bool limited = false) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        // `limited` goes in inverted as the first flag. A limited resource is refused by a
        // backpack of capacity 0, as the full backpack test shows.
        world->GetStash<Items::ResourceTemplate>().Set(entity, Items::ResourceTemplate{!limited, false});
        return entity;
    }

    // A zone whose intervals are `interval` seconds each, or follow `curve` over `ticks`.
    static ProcessorComponent Processor(float interval, AnimationCurve curve = AnimationCurve::Constant(0, 1, 1),
                                        int ticks = 1) {
        ProcessorComponent processor;
        // An interval is the modifier times the curve's value, so with the default constant curve
        // of 1 it equals `interval`.
        processor.timeData.modifier = interval;
        processor.timeData.curve = std::move(curve);
        processor.timeData.ticks = ticks;
        return processor;
    }

    // Each pair gives a resource and its own limit; `totalLimit` caps the zone as a whole. The
    // stock starts at 0.
    Entity InputZone(std::vector<std::pair<Entity, int>> resources, int totalLimit, float interval = 1) {
        ResourceStorageInputZone zone;
        zone.id = "CB_SAWMILL";
        for (const auto& [item, limit] : resources) {
            // Entries are keyed by item id, the same key that In uses to find them.
            zone.limitedResources.try_emplace(Items::CountedEntityItem(item).Id(),
                                              Utils::LimitedResource(Items::CountedEntityItem(item, 0), limit));
        }
        zone.totalLimit = totalLimit;
        const Entity entity = world->CreateEntity();
        world->GetStash<ResourceStorageInputZone>().Set(entity, std::move(zone));
        world->GetStash<ProcessorComponent>().Set(entity, Processor(interval));
        world->GetStash<ResourceStorageFlag>().Set(entity, {});
        world->Commit();
        return entity;
    }

    // Holds a single resource, so its limit serves as the zone's total as well.
    Entity OutputZone(Entity item, int stock, int limit, float interval = 1) {
        ResourceStorageOutputZone zone;
        zone.sourceType = Items::ItemSourceType::Craft;
        zone.originId = "CB_SAWMILL";
        zone.limitedResources.try_emplace(Items::CountedEntityItem(item).Id(),
                                          Utils::LimitedResource(Items::CountedEntityItem(item, stock), limit));
        zone.totalLimit = limit;
        const Entity entity = world->CreateEntity();
        world->GetStash<ResourceStorageOutputZone>().Set(entity, std::move(zone));
        world->GetStash<ProcessorComponent>().Set(entity, Processor(interval));
        world->GetStash<ResourceStorageFlag>().Set(entity, {});
        world->Commit();
        return entity;
    }

    void Detect(World& w) {
        // No collision result at all stands for a player who is gone and ends the contacts. An
        // empty result means that nothing changed and keeps them.
        if (!detector) {
            return;
        }
        auto frame = Units::CollisionUpdateFrame::Create();
        frame.collisionEnter->assign(enter.begin(), enter.end());
        frame.collisionExit->assign(exit.begin(), exit.end());
        w.GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
        // Contact changes are reported once; the contact itself then lasts in
        // ResourceStorageCollision until an exit.
        enter.clear();
        exit.clear();
    }
    void Record(World& w) {
        for (const Entity entity : w.Filter().With<ResourceStorageInputFrame>().Build()) {
            // Stored by value, because the component does not outlive the frame's cleanup.
            inputFrames.push_back(w.GetStash<ResourceStorageInputFrame>().Get(entity));
        }
    }
    void Frames(int count, float deltaTime) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }
    // `id` must be one of the zone's resources, as the result of find is dereferenced unchecked;
    // the same goes for Out.
    Utils::LimitedResource& In(Entity zone, const std::string& id) {
        return world->GetStash<ResourceStorageInputZone>().Get(zone).limitedResources.find(id)->second;
    }
    Utils::LimitedResource& Out(Entity zone, const std::string& id) {
        return world->GetStash<ResourceStorageOutputZone>().Get(zone).limitedResources.find(id)->second;
    }
    ProcessorComponent& ProcessorOf(Entity zone) { return world->GetStash<ProcessorComponent>().Get(zone); }
    // Lands every unit recorded in flight.
    void LandAll() {
        for (const auto& frame : inputFrames) {
            const Entity landing = world->CreateEntity();
            // `second` is the zone the unit is heading for, so every recorded unit gets a landing
            // of its own there.
            world->GetStash<StorageInputComplete>().Set(landing, StorageInputComplete{frame.second, frame.item});
        }
        // Cleared before the frame runs, so units sent off during that frame are kept for a later
        // landing.
        inputFrames.clear();
        RunFrame(*world, 0);
    }

    Events events;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Items::BackpackModel> backpack = std::make_shared<Items::BackpackModel>();
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<CountingQuestEvents> quests = std::make_shared<CountingQuestEvents>();
    Entity wood;
    Entity gold;
    Entity player;
    // False makes Detect skip the player, which is different from leaving `enter` and `exit`
    // empty.
    bool detector = true;
    std::vector<Entity> enter;
    std::vector<Entity> exit;
    // Grows over several frames until LandAll or the test clears it.
    std::vector<ResourceStorageInputFrame> inputFrames;
};

TEST_F(StorageZonesTest, InputTakesOneUnitOfEachResourcePerIntervalAndLandsThem) {
    inventory->Initialize({{wood, 5}, {gold, 5}});
    const Entity zone = InputZone({{wood, 3}, {gold, 3}}, 10);
    enter = {zone};
    RunFrame(*world, 0);  // the contact starts after the transfer pass
    // Half of the 1 s interval: nothing may move yet.
    Frames(1, 0.5f);
    EXPECT_TRUE(inputFrames.empty());
    Frames(1, 0.5f);
    ASSERT_EQ(inputFrames.size(), 2u);
    EXPECT_EQ(inputFrames[0].first, player);
    EXPECT_EQ(inputFrames[0].second, zone);
    EXPECT_EQ(inputFrames[0].item.Id(), "RES_WOOD");
    EXPECT_EQ(inputFrames[0].item.count, 1);
    EXPECT_EQ(inputFrames[0].totalInputItemCount, 1);
    // The resource's own limit of 3, not the zone's total of 10.
    EXPECT_EQ(inputFrames[0].max, 3);
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 4);
    EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 4);
    // Two units moved but one interval passed: the tick counts intervals, not units.
    EXPECT_EQ(ProcessorOf(zone).tick, 1);

    // In flight: counted in the total, not in the stock; landing moves it over.
    EXPECT_EQ(In(zone, "RES_WOOD").TotalCount(), 1);
    EXPECT_EQ(In(zone, "RES_WOOD").item.count, 0);
    detector = false;
    // Landing lowers the reserved count by one and raises the stock by one.
    LandAll();
    EXPECT_EQ(In(zone, "RES_WOOD").item.count, 1);
    EXPECT_EQ(In(zone, "RES_WOOD").reservedCount, 0);
    EXPECT_EQ(In(zone, "RES_GOLD").item.count, 1);
}

TEST_F(StorageZonesTest, InputPassEndsWithoutTimeWhenNothingCanMove) {
    struct Case {
        const char* name;
        int heldWood;
        int reserved;  // already on its way into the first zone
        int totalLimit;
    };
    // In the second case the stock is 0, but the 2 reserved units already reach the total limit of
    // 2, well below wood's own limit of 5.
    const Case cases[] = {
        {"holds none of the first zone's resources", 0, 0, 5},
        {"first zone full with units in flight", 5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has prepared the first case; later ones need a new world, or the zones and
        // contacts of the case before would still be there.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        inventory->Initialize({{wood, c.heldWood}, {gold, 5}});
        const Entity first = InputZone({{wood, 5}}, c.totalLimit);
        In(first, "RES_WOOD").reservedCount = c.reserved;
        const Entity second = InputZone({{gold, 5}}, 5);
        // The order matters: the first zone is the one that cannot take anything.
        enter = {first, second};
        RunFrame(*world, 0);
        // Time enough for three intervals, so the zeros below show that a stuck zone does not save
        // up time.
        Frames(3, 1);
        EXPECT_EQ(ProcessorOf(first).currentTime, 0);
        EXPECT_EQ(ProcessorOf(first).tick, 0);
        // The later zone is not served either.
        EXPECT_EQ(ProcessorOf(second).tick, 0);
        EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 5);
        EXPECT_TRUE(inputFrames.empty());
    }
}

TEST_F(StorageZonesTest, EachResourceIsHeldToItsOwnLimit) {
    inventory->Initialize({{wood, 5}, {gold, 5}});
    const Entity zone = InputZone({{wood, 1}, {gold, 3}}, 10);
    enter = {zone};
    RunFrame(*world, 0);
    // Wood stops after one unit while gold goes on to three. The sum of 4 stays below the total of
    // 10, so the limits per resource are what stops them.
    Frames(3, 1);
    // Nothing has landed, so this total is made up of reserved units.
    EXPECT_EQ(In(zone, "RES_WOOD").TotalCount(), 1);
    EXPECT_EQ(In(zone, "RES_GOLD").TotalCount(), 3);
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 4);
}

TEST_F(StorageZonesTest, LeavingResetsTheProcessorSoAReentryWaitsForTheCurveStart) {
    inventory->Initialize({{wood, 10}});
    // Intervals of 2 s at the start of the curve, 1.5 s at tick 1 of 2.
    const Entity zone = InputZone({{wood, 10}}, 10);
    // Halfway along the line from 1 to 0.5 the curve gives 0.75, and 0.75 * 2 s = 1.5 s.
    ProcessorOf(zone) = Processor(2, AnimationCurve::Linear(0, 1, 1, 0.5f), 2);
    enter = {zone};
    RunFrame(*world, 0);
    Frames(2, 1);
    EXPECT_EQ(inputFrames.size(), 1u);
    // Leaves the second interval partly run, so that both the tick and the time have something to
    // reset.
    Frames(1, 0.5f);
    EXPECT_GT(ProcessorOf(zone).currentTime, 0);

    exit = {zone};
    Frames(1, 0);
    // The exit is marked after this frame's transfer pass, so the reset follows in the next frame,
    // which also removes the mark.
    EXPECT_TRUE(world->GetStash<ResourceStorageExitFrame>().Has(zone));
    Frames(1, 0);
    EXPECT_EQ(ProcessorOf(zone).tick, 0);
    EXPECT_EQ(ProcessorOf(zone).currentTime, 0);
    EXPECT_FALSE(world->GetStash<ResourceStorageExitFrame>().Has(zone));

    enter = {zone};
    inputFrames.clear();
    RunFrame(*world, 0);
    // Would be enough for a unit if the tick had stayed at 1.
    Frames(1, 1.5f);
    EXPECT_TRUE(inputFrames.empty());  // 2 s again, not 1
    Frames(1, 0.5f);
    EXPECT_EQ(inputFrames.size(), 1u);
}

TEST_F(StorageZonesTest, ThePlayerGoneEndsEveryContact) {
    inventory->Initialize({{wood, 10}});
    const Entity zone = InputZone({{wood, 10}}, 10);
    enter = {zone};
    RunFrame(*world, 0);
    Frames(1, 0.5f);
    ASSERT_TRUE(world->GetStash<ResourceStorageCollision>().Has(zone));
    // The player reports no exit here; the missing collision result alone must end the contact.
    detector = false;
    Frames(1, 0);
    EXPECT_FALSE(world->GetStash<ResourceStorageCollision>().Has(zone));
    // As with a normal exit, the processor is reset one frame after the contact ends.
    Frames(1, 0);
    EXPECT_EQ(ProcessorOf(zone).currentTime, 0);
}

TEST_F(StorageZonesTest, OtherUnitsContactsAreNotTracked) {
    const Entity zone = InputZone({{wood, 10}}, 10);
    // Lacks the ControlledByPlayer component that the fixture gives to `player`.
    const Entity goblin = world->CreateEntity();
    auto frame = Units::CollisionUpdateFrame::Create();
    frame.collisionEnter->push_back(zone);
    world->GetStash<Units::CollisionUpdateFrame>().Set(goblin, std::move(frame));
    // Leaves the goblin's collision result as the only one in this frame.
    detector = false;
    Frames(1, 0);
    EXPECT_FALSE(world->GetStash<ResourceStorageCollision>().Has(zone));
}

TEST_F(StorageZonesTest, OutputHandsOutUnitsAndAnEmptyFirstZoneBlocksTheSecond) {
    inventory->Initialize({});
    const Entity empty = OutputZone(wood, 0, 5);
    const Entity stocked = OutputZone(gold, 2, 5);
    enter = {empty, stocked};
    RunFrame(*world, 0);
    // Three intervals pass, yet the second zone gets neither a transfer nor any time while the
    // empty one comes first.
    Frames(3, 1);
    EXPECT_EQ(Out(stocked, "RES_GOLD").item.count, 2);
    EXPECT_EQ(ProcessorOf(stocked).currentTime, 0);

    exit = {empty};
    RunFrame(*world, 0);
    // With the empty zone left, one full interval hands out one of the two units.
    Frames(1, 1);
    EXPECT_EQ(Out(stocked, "RES_GOLD").item.count, 1);
    EXPECT_EQ(inventory->GetItemCount("RES_GOLD"), 1);
    // One event for the one unit handed out, naming the zone it came from.
    EXPECT_EQ(quests->outputs, std::vector<Entity>{stocked});
}

TEST_F(StorageZonesTest, AFullBackpackKeepsTheStockButUsesTheInterval) {
    const Entity plank = Resource("RES_PLANK", true);
    // Applies to this test alone, since SetUp creates a new backpack.
    backpack->capacity = 0;
    inventory->Initialize({});
    const Entity zone = OutputZone(plank, 3, 5);
    enter = {zone};
    RunFrame(*world, 0);
    Frames(1, 1);
    EXPECT_EQ(Out(zone, "RES_PLANK").item.count, 3);
    // Unlike an empty zone, a refused unit spends the interval: the tick advances and the time
    // starts again from 0.
    EXPECT_EQ(ProcessorOf(zone).tick, 1);
    EXPECT_EQ(ProcessorOf(zone).currentTime, 0);
    // Neither the quest event nor the output frame may appear, because no unit changed hands.
    EXPECT_TRUE(quests->outputs.empty());
    EXPECT_FALSE(world->GetStash<ResourceStorageOutputFrame>().Has(zone));
}

TEST_F(StorageZonesTest, ALandingOfAResourceTheZoneDoesNotTakeIsIgnored) {
    const Entity zone = InputZone({{wood, 10}}, 10);
    const Entity landing = world->CreateEntity();
    // The zone has an entry for wood and none for gold, so the landing finds nothing to add to.
    world->GetStash<StorageInputComplete>().Set(landing, StorageInputComplete{zone, Items::CountedEntityItem(gold, 1)});
    RunFrame(*world, 0);
    // Covers stock and reserved units together, so neither of them changed.
    EXPECT_EQ(In(zone, "RES_WOOD").TotalCount(), 0);
}

}  // namespace
}  // namespace Cobbleton::Testing
