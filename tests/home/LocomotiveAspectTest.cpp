/*
 * Checks three layers on which locomotive carriages rest: the arithmetic from place numbers to
 * slots, the equality and hash of carriage entries, and the aspect that reads a locomotive's
 * levels, layout, lines and purchases. The first two are plain value tests, while the aspect tests
 * share a fixture holding one world, one template entity and one locomotive entity that points at
 * it. Tests change components between calls and read the outcome through the aspect or the world's
 * stashes, so the order of statements within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "stages/train/TrainDataModels.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Testing {
namespace {

using Home::CarriageDataModelInfo;
using Home::SlotInfo;

TEST(SlotInfoTest, PlaceNumbersMapToLinesAndSlots) {
    struct Case {
        int place, line, index;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, 1, 1}, {5, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const SlotInfo slot = SlotInfo::FromPlace(c.place);
        EXPECT_EQ(slot.lineIndex, c.line);
        EXPECT_EQ(slot.carriageIndex, c.index);
        EXPECT_EQ(slot.carriageIndex + slot.lineIndex * 2, c.place - 1) << "running number";
    }
}

TEST(CarriageDataModelInfoTest, EqualityCountsModelObjectAndPlaceOnly) {
    auto warehouse = std::make_shared<Stages::WarehouseDataModel>();
    auto other = std::make_shared<Stages::WarehouseDataModel>();
    const CarriageDataModelInfo free1(warehouse, nullptr);
    // Differs from free1 in its build info alone, so their equality below shows that the second
    // argument is left out of the comparison.
    const CarriageDataModelInfo free2(warehouse, std::make_shared<Home::CarriageBuildInfo>());
    const CarriageDataModelInfo at1(warehouse, nullptr, SlotInfo::FromPlace(1, true, "A"));
    const CarriageDataModelInfo at1Again(warehouse, nullptr, SlotInfo::FromPlace(1, false, "B"));
    const CarriageDataModelInfo at3(warehouse, nullptr, SlotInfo::FromPlace(3));
    EXPECT_EQ(free1, free2);
    EXPECT_NE(free1, CarriageDataModelInfo(other, nullptr)) << "another model object";
    EXPECT_NE(free1, CarriageDataModelInfo(warehouse, nullptr, SlotInfo{}))
        << "a reserved entry never equals an unreserved one, even at place 1's zero slot";
    EXPECT_EQ(at1, at1Again) << "prebuilt and unique id do not count";
    EXPECT_NE(at1, at3);
    EXPECT_EQ(std::hash<CarriageDataModelInfo>()(at1), std::hash<CarriageDataModelInfo>()(at1Again));
    // Five insertions leave three elements: free1 with free2, at1 with at1Again, and at3 alone.
    // This needs the hash and the equality to ignore the same fields, or equal entries could land
    // in different buckets and both stay.
    const std::unordered_set<CarriageDataModelInfo> set{free1, free2, at1, at1Again, at3};
    EXPECT_EQ(set.size(), 3u);
}

// Makes line entities as the pool would, recording the indices asked for.
class RecordingLinePool final : public Home::CarriageLineProvider::Pool {
public:
    explicit RecordingLinePool(World& world) : world(world) {}
    // Builds a line with two fresh slot entities, so one call creates three entities. The parent
    // transform is ignored.
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        asked.push_back(lineIndex);
        const Entity entity = world.CreateEntity();
        world.GetStash<Home::CarriageLine>().Set(entity, {{world.CreateEntity(), world.CreateEntity()}, lineIndex});
        return entity;
    }
    // Held by reference, so the world has to outlive the pool.
    World& world;
    std::vector<int> asked;
};

// A locomotive of two levels: level 0 offers the warehouse unreserved and reserves place 1 for it
// (prebuilt) and place 2 for nothing; level 1 offers the warehouse again.
class LocomotiveAspectTest : public ::testing::Test {
protected:
    LocomotiveAspectTest() {
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Initializer(std::make_shared<Items::ItemStorageDisposeSystem>())
                                      .Build());
        items.Frame();
        World& world = *items.world;
        Home::LocomotiveTemplate layout;
        // The order of the entries matters: tests address the reserved warehouse as entry 1 and
        // the model-less place as entry 2 of level 0.
        layout.levels.push_back({{CarriageDataModelInfo(warehouse, nullptr),
                                  CarriageDataModelInfo(warehouse, nullptr, SlotInfo::FromPlace(1, true, "W1")),
                                  CarriageDataModelInfo(nullptr, nullptr, SlotInfo::FromPlace(2))}});
        layout.levels.push_back({{CarriageDataModelInfo(warehouse, nullptr)}});
        world.GetStash<Home::LocomotiveTemplate>().Set(templateEntity, layout);
        Home::CarriageTemplate levels;
        // Two levels make index 1 the last one, in step with the two layout levels above.
        levels.levels.resize(2);
        levels.levels[1].upgradePrice = {{wood, 5}};
        world.GetStash<Home::CarriageTemplate>().Set(templateEntity, levels);
        world.GetStash<Home::LocomotiveComponent>().Set(locomotive, {});
        world.GetStash<Home::BaseCarriageComponent>().Set(locomotive, {templateEntity, 0});
    }
    // Fetches the aspect anew for each call. Writes through it reach the locomotive's own
    // components, as the level change in the construction test relies on.
    Home::LocomotiveAspect Aspect() { return items.world->GetAspectFactory<Home::LocomotiveAspect>().Get(locomotive); }
    // The parameter hides the member of the same name, so the item entity has to be reached as
    // this->wood while the plain name is the amount.
    Entity Player(int wood) {
        const Entity player = items.world->CreateEntity();
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        Items::ItemStorage storage = Items::ItemStorage::Create(nullptr);
        storage.AddItem({this->wood, wood});
        items.world->GetStash<Items::ItemStorage>().Set(player, std::move(storage));
        items.world->Commit();
        return player;
    }

    // Has to stay the first member: the initialisers of wood, templateEntity and locomotive below
    // already use its world, and members are built in the order of declaration.
    ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    std::shared_ptr<Stages::WarehouseDataModel> warehouse = std::make_shared<Stages::WarehouseDataModel>();
    Entity templateEntity = items.world->CreateEntity();
    Entity locomotive = items.world->CreateEntity();
};

TEST_F(LocomotiveAspectTest, TheLayoutCountsModelsAndEqualEntries) {
    const Home::LocomotiveAspect aspect = Aspect();
    // Two warehouse entries at level 0 and one at level 1 make 3.
    EXPECT_EQ(aspect.CarriageModelsCount(), 3) << "the model-less place is not counted";
    EXPECT_EQ(aspect.GetModelCount(CarriageDataModelInfo(warehouse, nullptr)), 2) << "offered at two levels";
    // The entry reserved for place 1 does not equal the two unreserved ones, although it has the
    // same model object, so it is counted by itself.
    EXPECT_EQ(aspect.GetModelCount(aspect.GetCarriageModels(0)[1]), 1);
    EXPECT_EQ(aspect.GetCarriageModels(0)[2].model(), nullptr);
    EXPECT_FALSE(aspect.IsMaxLevel());
    Home::CarriageTemplate::Level* next = nullptr;
    ASSERT_TRUE(aspect.TryGetNextLevel(next));
    // Compares addresses: the caller gets a pointer to the stored level and not to a copy.
    EXPECT_EQ(next, &aspect.Levels()[1]);
}

TEST_F(LocomotiveAspectTest, AnUpgradeUnderConstructionCountsOneLevelLowerForRequirements) {
    Home::LocomotiveAspect aspect = Aspect();
    aspect.BaseCarriageComponent().currentLevelIndex = 1;
    EXPECT_EQ(aspect.GetLevelIndex(), 1);
    EXPECT_TRUE(aspect.IsMaxLevel());
    // Starts out non-null on purpose, so that the null check below proves the failed call resets
    // the pointer.
    Home::CarriageTemplate::Level* next = &aspect.Levels()[0];
    EXPECT_FALSE(aspect.TryGetNextLevel(next));
    EXPECT_EQ(next, nullptr);
    // With this component present the two getters part: LevelIndex stays at the stored 1, while
    // GetLevelIndex reports 1 - 1 = 0.
    items.world->GetStash<Buildings::BrokenObjectComponent>().Set(locomotive, {30, 30});
    EXPECT_EQ(aspect.LevelIndex(), 1);
    EXPECT_EQ(aspect.GetLevelIndex(), 0);
    aspect.BaseCarriageComponent().currentLevelIndex = 0;
    EXPECT_EQ(aspect.GetLevelIndex(), 0) << "never below 0";
}

TEST_F(LocomotiveAspectTest, MissingLinesAreCreatedInOrderUpToTheOneAskedFor) {
    RecordingLinePool pool(*items.world);
    const Home::LocomotiveAspect aspect = Aspect();
    EXPECT_EQ(aspect.GetCarriageLine(pool, 0).lineIndex, 0);
    EXPECT_EQ(aspect.GetCarriageLine(pool, 3).lineIndex, 3);
    EXPECT_EQ(pool.asked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(aspect.GetCarriageLine(pool, 2).lineIndex, 2);
    EXPECT_EQ(pool.asked.size(), 4u) << "existing lines are kept";
    EXPECT_EQ(aspect.Locomotive().carriageLines.size(), 4u);
}

TEST_F(LocomotiveAspectTest, PurchasesPayFromThePlayersStorageOrNotAtAll) {
    struct Case {
        const char* name;
        int held;  // -1: no player storage yet
        bool paid;
        int left;
        const char* log;
    };
    const Case cases[] = {
        {"enough", 7, true, 2, nullptr},
        {"exactly", 5, true, 0, nullptr},
        {"short", 4, false, 4, "Недостаточно ресурсов для улучшения"},
        {"no storage yet: refused, not free", -1, false, 0, "Нет хранилища игрока"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        // A negative amount creates no player at all, and the empty entity is not touched later
        // because the checks on it are guarded by the same condition.
        const Entity player = c.held >= 0 ? Player(c.held) : Entity();
        const bool paid = Aspect().TryPurchase({{wood, 5}}, Items::SpendResourceType::UpgradeLocomotive,
                                               "CarriageUpgradeRequest");
        EXPECT_EQ(paid, c.paid);
        if (c.held >= 0) {
            // A refused purchase must leave the amount whole: 4 held against a price of 5 stays 4,
            // with no partial payment.
            EXPECT_EQ(items.world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_WOOD"), c.left);
            if (paid) {
                // The change event carries the type and origin passed to TryPurchase, in a single
                // entry for the single price item.
                const auto& output = *items.world->GetStash<Items::ItemStorageChangedFrame>().Get(player).output;
                ASSERT_EQ(output.size(), 1u);
                EXPECT_EQ(output[0].type, Items::SpendResourceType::UpgradeLocomotive);
                EXPECT_EQ(output[0].originId, "CarriageUpgradeRequest");
            }
            // Removes this case's storage before the next one runs. The last case depends on it,
            // as it expects no player storage to be found.
            items.world->DisposeEntity(player);
            items.world->Commit();
        }
        // Works in both directions: a refusal has to log something and a successful purchase has
        // to log nothing.
        EXPECT_EQ(c.log != nullptr, !log.Entries().empty());
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, c.log));
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
