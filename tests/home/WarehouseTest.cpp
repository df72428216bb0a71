/*
 * Checks how a factory's goods are stored through a warehouse and when the warehouse's capacity
 * changes. A request names a sender; the receiver system takes from it what fits and sends it
 * flying to the player, whose storage holds the stock, while the warehouse only supplies the
 * limits. Those limits are copied from the current level's template by a second system, at spawn
 * and when a construction ends. Tests run the update phase alone, read the one-frame results and,
 * where a fixture is reused as an object, finish the frame afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactoryComponents.h"
#include "home/warehouse/WarehouseSystems.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/transactions/ItemTransactionComponents.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/LogCapture.h"
#include "ui/home/HomeHudStorageRequest.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// A warehouse whose level 1 holds 100 wood and 50 gold and level 2 holds 200 wood; a player; a
// factory as the sender.
class WarehouseTest : public ::testing::Test {
public:
    // Leaves the world with a built warehouse at its first level, an empty player storage and an
    // empty factory storage. The capacity is already in place when a test body starts.
    WarehouseTest() {
        World& world = *items.world;
        WarehouseTemplate levels;
        // Position in the vector is the level index, so index 0 is level 1 with two resources and
        // index 1 is level 2 with wood alone.
        levels.levels.push_back({{{wood, 100}, {gold, 50}}});
        levels.levels.push_back({{{wood, 200}}});
        world.GetStash<WarehouseTemplate>().Set(templateEntity, levels);
        world.GetStash<WarehouseComponent>().Set(warehouse, {});
        // Starts without items. The upgrade receiver system fills it in the frame run below,
        // prompted by the spawn frame on a warehouse that is built.
        world.GetStash<Items::ItemReceiver>().Set(warehouse, {});
        world.GetStash<BaseCarriageComponent>().Set(warehouse, {templateEntity, 0});
        world.GetStash<IsBuilt>().Set(warehouse, {});
        world.GetStash<WarehouseSpawnFrame>().Set(warehouse, {});

        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        world.GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        world.GetStash<FactoryComponent>().Set(factory, {});
        world.GetStash<Items::ItemStorage>().Set(factory, Items::ItemStorage::Create(nullptr));
        // The second value is the unique id that later shows up as the origin of the spending.
        world.GetStash<Stages::WorldObjectComponent>().Set(factory, {"CARRIAGE_FACTORY", "FACTORY_1"});

        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<WarehouseUpgradeReceiverSystem>())
                                      .Update(std::make_shared<WarehouseReceiverSystem>(popup))
                                      .Build());
        // This frame turns the spawn into capacity. Without it every store would find no room.
        items.Frame();
        // The spawn system's one frame (its system is not in this group).
        world.GetStash<WarehouseSpawnFrame>().Remove(warehouse);
        world.Commit();
    }
    // Pops the systems while the world they work on is still alive.
    ~WarehouseTest() override { items.cobble->PopSystems(); }

    void Hold(Entity entity, Entity item, int count) {
        items.world->GetStash<Items::ItemStorage>().Get(entity).AddItem({item, count});
    }
    int Count(Entity entity, const char* id) {
        return items.world->GetStash<Items::ItemStorage>().Get(entity).GetItemCount(id);
    }
    // Counts what is on its way to the player. A store shows up here and not in Count(player,
    // ...), because the items have not landed yet.
    int Incoming(const char* id) {
        return items.world->GetStash<Items::ItemStorage>().Get(player).GetItemTransactionsCount(id);
    }
    // Only places the request; nothing moves until Update() runs. The localized string is the
    // message for a store that fails.
    Entity Store(Entity sender) {
        const Entity request = items.world->CreateEntity();
        items.world->GetStash<WarehouseStoreRequest>().Set(
            request, {sender, Items::ItemSourceType::CarriageFactory, Kestrel::Engine::LocalizedString{"T", "FULL"}});
        return request;
    }
    template <class T>
    int CountOf() {
        // Walks the filter, so it counts entities that carry the component, not the amounts inside
        // it.
        int count = 0;
        for (Entity entity : items.world->Filter().With<T>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }
    // The limits in the order of the level's list: 100, 50 for level 1 stands for wood, then gold.
    std::vector<int> Capacity() {
        std::vector<int> counts;
        for (const auto& item : items.world->GetStash<Items::ItemReceiver>().Get(warehouse).items) {
            counts.push_back(item.count);
        }
        return counts;
    }
    // Update only, so that the frame's one-frame components can be read.
    void Update() {
        items.world->Update(0.02f);
        items.world->Commit();
    }
    // Runs the two phases that Update() leaves out, which ends the frame and lets the cleanup take
    // place.
    void EndFrame() {
        items.world->LateUpdate(0.02f);
        items.world->CleanupUpdate(0.02f);
    }

    ItemWorld items;
    // These entities are created through items, so items must remain the first member.
    Entity wood = items.Template("RES_WOOD");
    Entity gold = items.Template("RES_GOLD");
    Entity templateEntity = items.world->CreateEntity();
    Entity warehouse = items.world->CreateEntity();
    Entity player = items.world->CreateEntity();
    Entity factory = items.world->CreateEntity();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
};

// Gives the fixture an empty body so that a plain TEST can create it as a local object, once per
// case.
struct Warehouse final : WarehouseTest {
    void TestBody() override {}
};

// For each resource the amount moved is the smaller of what the sender holds and capacity - held -
// incoming. In the first case the wood room is 100 - 90 - 5 = 5, so 5 of 12 move. In the third the
// gold room is 50 - 45 = 5, so 5 of 9 move. The store counts as failed when no resource moves at
// all.
TEST(WarehouseStoreTest, MovesPerResourceOnlyWhatFitsUnderTheCapacity) {
    struct Case {
        const char* name;
        int playerWood, incomingWood, playerGold;
        int senderWood, senderGold;
        int movedWood, movedGold;
        bool failed;
    };
    const Case cases[] = {
        {"the room left counts the transfers flying in", 90, 5, 0, 12, 0, 5, 0, false},
        {"a full resource is skipped, the other moves", 100, 0, 10, 4, 30, 0, 30, false},
        {"the gold room caps the gold", 0, 0, 45, 0, 9, 0, 5, false},
        {"nothing fits", 100, 0, 50, 3, 3, 0, 0, true},
        {"the sender holds none of the listed resources", 0, 0, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Warehouse t;
        t.Hold(t.player, t.wood, c.playerWood);
        t.Hold(t.player, t.gold, c.playerGold);
        // Registers wood as flying in without adding it to the storage. It takes up room all the
        // same, or two quick stores could together exceed the capacity.
        if (c.incomingWood > 0) {
            t.items.world->GetAspectFactory<Items::ItemStorageAspect>().Get(t.player).RegisterIncomingTransaction(
                {t.wood, c.incomingWood}, Items::ItemSourceType::Chest, std::nullopt);
        }
        t.Hold(t.factory, t.wood, c.senderWood);
        t.Hold(t.factory, t.gold, c.senderGold);
        const Entity request = t.Store(t.factory);
        t.Update();

        // The request is consumed on success and on failure alike, so it is not tried again in the
        // next frame.
        EXPECT_FALSE(t.items.world->GetStash<WarehouseStoreRequest>().Has(request));
        EXPECT_EQ(t.Count(t.factory, "RES_WOOD"), c.senderWood - c.movedWood);
        EXPECT_EQ(t.Count(t.factory, "RES_GOLD"), c.senderGold - c.movedGold);
        // The earlier transfers stay registered and the new ones are added: 5 + 5 = 10 in the
        // first case.
        EXPECT_EQ(t.Incoming("RES_WOOD"), c.incomingWood + c.movedWood);
        EXPECT_EQ(t.Incoming("RES_GOLD"), c.movedGold);
        // Success is marked on the sender, failure on some entity found by counting, and each case
        // expects exactly one of the two.
        EXPECT_EQ(t.items.world->GetStash<WarehouseStoreFrame>().Has(t.factory), !c.failed);
        EXPECT_EQ(t.CountOf<WarehouseStoreFailureFrame>(), c.failed ? 1 : 0);
        EXPECT_EQ(t.popup->shown.size(), c.failed ? 1U : 0U);
        // Each comparison adds 1 if that resource moved, giving one transaction and one storage
        // request of the interface per resource. Registering the incoming wood above creates no
        // transaction entity, so the first case still expects 1.
        EXPECT_EQ(t.CountOf<Items::ItemTransaction>(), (c.movedWood > 0) + (c.movedGold > 0));
        EXPECT_EQ(t.CountOf<Ui::HomeHudStorageRequest>(), (c.movedWood > 0) + (c.movedGold > 0));
        t.EndFrame();
    }
}

TEST_F(WarehouseTest, TheMovedItemsLeaveTheSenderAsWarehouseSpendingOfItsUniqueId) {
    Hold(factory, wood, 3);
    Store(factory);
    Update();
    // Read between Update() and the end of the frame, while the change record of this frame is
    // still on the factory.
    const auto& output = items.world->GetStash<Items::ItemStorageChangedFrame>().Get(factory).output;
    ASSERT_EQ(output->size(), 1U);
    EXPECT_EQ((*output)[0].type, Items::SpendResourceType::Warehouse);
    EXPECT_EQ((*output)[0].originId, std::optional<std::string>("FACTORY_1"));
    auto& transactions = items.world->GetStash<Items::ItemTransaction>();
    // A single resource was moved, so the filter holds one transaction and its first element is
    // the one wanted.
    const Entity flight = *items.world->Filter().With<Items::ItemTransaction>().Build().begin();
    const auto& transaction = transactions.Get(flight);
    EXPECT_EQ(transaction.sender, factory);
    // The receiver is the player and not the warehouse, which keeps no stock of its own.
    EXPECT_EQ(transaction.receiver, player);
}

// The stranger has a storage, goods and an id, and lacks just the FactoryComponent. The request is
// dropped before anything moves and, unlike a full warehouse, tells the player nothing.
TEST_F(WarehouseTest, ASenderThatIsNoFactoryIsLoggedAndItsRequestConsumedWithoutPopup) {
    // Created before the update so that the error written during it is captured.
    Kestrel::Testing::LogCapture log;
    const Entity stranger = items.world->CreateEntity();
    items.world->GetStash<Items::ItemStorage>().Set(stranger, Items::ItemStorage::Create(nullptr));
    items.world->GetStash<Stages::WorldObjectComponent>().Set(stranger, {"CHEST", "CHEST_1"});
    Hold(stranger, wood, 5);
    const Entity request = Store(stranger);
    Update();
    EXPECT_FALSE(items.world->GetStash<WarehouseStoreRequest>().Has(request));
    EXPECT_EQ(Count(stranger, "RES_WOOD"), 5);
    EXPECT_TRUE(popup->shown.empty());
    EXPECT_EQ(CountOf<WarehouseStoreFailureFrame>(), 0);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Склад"));
}

TEST_F(WarehouseTest, TheCapacityIsTheLevelsFromSpawnAndChangesOnlyWhenAConstructionEnds) {
    EXPECT_EQ(Capacity(), (std::vector<int>{100, 50}));
    // The upgrade's construction runs: the level index already names level 2.
    items.world->GetStash<BaseCarriageComponent>().Get(warehouse).currentLevelIndex = 1;
    // The level index alone changes nothing: until the construction ends, the old limits stay in
    // force.
    items.Frame();
    EXPECT_EQ(Capacity(), (std::vector<int>{100, 50}));
    // This one-frame component marks the end of a construction and makes the system read the level
    // again.
    items.world->GetStash<Buildings::RepairCompleteFrame>().Set(warehouse, {});
    items.world->Commit();
    items.Frame();
    // The list is replaced and not merged: gold, which level 2 does not list, is gone.
    EXPECT_EQ(Capacity(), (std::vector<int>{200}));
}

// The fixture has already filled the capacity of a built warehouse, so the test takes it back to a
// fresh spawn: no limits, not built, and the spawn frame set once more. The spawn then gives no
// capacity because the warehouse is not built.
TEST(WarehouseCapacityTest, AWarehouseUnderItsFirstConstructionHasNoCapacityAndEveryStoreFails) {
    Warehouse t;
    t.items.world->GetStash<Items::ItemReceiver>().Get(t.warehouse).items.clear();
    t.items.world->GetStash<IsBuilt>().Remove(t.warehouse);
    t.items.world->GetStash<WarehouseSpawnFrame>().Set(t.warehouse, {});
    t.items.world->Commit();
    t.Hold(t.factory, t.wood, 5);
    t.Store(t.factory);
    t.Update();
    EXPECT_TRUE(t.Capacity().empty());
    // With no resource listed nothing can fit, so the factory keeps its wood and the player gets
    // the popup for a failed store.
    EXPECT_EQ(t.Count(t.factory, "RES_WOOD"), 5);
    EXPECT_EQ(t.popup->shown.size(), 1U);
    t.EndFrame();
}

}  // namespace
}  // namespace Cobbleton::Testing
