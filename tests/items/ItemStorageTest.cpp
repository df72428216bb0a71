/*
 * Checks how a storage counts items, first on free-standing storages and then through the aspect
 * of an entity in a world. An incoming transfer is registered, counts only in the total with
 * transactions, and joins the stock when it is closed by its id and item. Additions, landings and
 * successful removals made through the aspect are written to a change record on the same entity,
 * which lasts until the frame's cleanup. The tests therefore read the record before running
 * another frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageDisposeSystem.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

// The group and one frame come before the holder gets its storage, so the dispose system is
// already initialized when a test destroys that entity.
class ItemStorageTest : public ::testing::Test {
protected:
    ItemStorageTest() {
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Initializer(std::make_shared<ItemStorageDisposeSystem>()).Build());
        items.Frame();
        items.world->GetStash<ItemStorage>().Set(holder, ItemStorage::Create(nullptr));
    }
    // The aspect is fetched anew on every call, so no test keeps one across a frame or a change to
    // the entity.
    ItemStorageAspect Aspect() { return items.world->GetAspectFactory<ItemStorageAspect>().Get(holder); }
    ItemStorage& Storage() { return Aspect().Storage(); }
    // Null means that no change has been recorded since the last cleanup, which is why tests
    // assert on the pointer before reading through it.
    const ItemStorageChangedFrame* Changes() { return items.world->GetStash<ItemStorageChangedFrame>().TryGet(holder); }

    Testing::ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    // A second entity with the same id shows that stock is keyed by the id and not by the entity.
    Entity otherWood = items.Template("RES_WOOD");
    Entity holder = items.world->CreateEntity();
};

TEST_F(ItemStorageTest, StorageOperations) {
    struct Case {
        const char* name;
        std::function<void(ItemStorage&)> act;
        int count;  // GetItemCount("RES_WOOD") afterwards
        // Tells an entry holding 0 from no entry at all, which the count alone cannot do since
        // both give 0.
        bool hasZero;  // HasItem("RES_WOOD", 0) afterwards
    };
    // Removal needs an existing entry, so taking 0 of an absent id still fails. A removal that
    // asks for too much changes nothing: 2 held, 3 asked, 2 left. Setting overwrites, so 2
    // followed by 7 gives 7 and not 9.
    const std::vector<Case> cases = {
        {"nothing held", [](ItemStorage&) {}, 0, false},
        {"adding 0 makes an entry", [&](ItemStorage& s) { s.AddItem({wood, 0}); }, 0, true},
        {"adds sum", [&](ItemStorage& s) { s.AddItem({wood, 2}); s.AddItem({otherWood, 3}); }, 5, true},
        {"removing all deletes the entry",
         [&](ItemStorage& s) { s.AddItem({wood, 2}); EXPECT_TRUE(s.RemoveItem("RES_WOOD", 2)); }, 0, false},
        {"removing too many fails",
         [&](ItemStorage& s) { s.AddItem({wood, 2}); EXPECT_FALSE(s.RemoveItem("RES_WOOD", 3)); }, 2, true},
        {"removing an absent id fails", [&](ItemStorage& s) { EXPECT_FALSE(s.RemoveItem("RES_WOOD", 0)); }, 0, false},
        {"set replaces", [&](ItemStorage& s) { s.AddItem({wood, 2}); s.SetItem({otherWood, 7}); }, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own empty storage, so no count carries over from the case
        // before.
        ItemStorage storage = ItemStorage::Create(nullptr);
        c.act(storage);
        EXPECT_EQ(storage.GetItemCount("RES_WOOD"), c.count);
        EXPECT_EQ(storage.HasItem("RES_WOOD", 0), c.hasZero);
    }

    ItemStorage storage = ItemStorage::Create(nullptr);
    storage.AddItem({wood, 2});
    storage.AddItem({otherWood, 3});
    EXPECT_EQ(storage.items->at("RES_WOOD").item, wood) << "the first entity stays";
    // An empty list is satisfied by any stock, an exact match of 5 is enough, and a single absent
    // item fails the whole list.
    EXPECT_TRUE(storage.HasItems(std::vector<CountedEntityItem>{}));
    EXPECT_TRUE(storage.HasItems(std::vector<CountedEntityItem>{{wood, 5}}));
    EXPECT_FALSE(storage.HasItems(std::vector<CountedEntityItem>{{wood, 5}, {items.Template("RES_GOLD"), 1}}));
}

TEST_F(ItemStorageTest, APendingTransferCountsOnlyWithTransactionsUntilItCloses) {
    // Leaves 2 in stock and a change record; the frame then clears the record, so whatever is
    // recorded later comes from the transfer alone.
    Aspect().AddItem({wood, 2}, ItemSourceType::Chest, std::nullopt);
    items.Frame();
    ASSERT_EQ(Changes(), nullptr) << "the record goes in the cleanup phase";

    const TransactionId id = Aspect().RegisterIncomingTransaction({wood, 3}, ItemSourceType::Chest, "market");
    // The id prints as lower-case hex in groups of 8-4-4-4-12 digits.
    EXPECT_TRUE(std::regex_match(id.ToString(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
    // Of the total of 5 only 2 are in stock, so asking for 3 fails. Registering leaves no change
    // record either, since the stock has not moved.
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 2);
    EXPECT_EQ(Aspect().GetItemCountWithTransactions("RES_WOOD"), 5);
    EXPECT_FALSE(Aspect().HasItem("RES_WOOD", 3));
    EXPECT_EQ(Changes(), nullptr);
    EXPECT_EQ(Aspect().GetTransaction(id, "RES_WOOD").originId, "market");

    Aspect().CloseTransaction("RES_WOOD", id);
    // The repeated close must do nothing: the stock stays at 2 + 3 = 5 instead of reaching 8, and
    // the record gets one input, not two.
    Aspect().CloseTransaction("RES_WOOD", id);
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 5);
    EXPECT_EQ(Aspect().GetItemCountWithTransactions("RES_WOOD"), 5);
    EXPECT_TRUE(Aspect().HasItem("RES_WOOD", 3));
    ASSERT_NE(Changes(), nullptr);
    ASSERT_EQ(Changes()->input->size(), 1u);
    EXPECT_EQ((*Changes()->input)[0].item.count, 3);
    // The origin given at registration is carried into the record, although closing names only the
    // item and the id.
    EXPECT_EQ((*Changes()->input)[0].originId, "market");
    try {
        (void)Aspect().GetTransaction(id, "RES_WOOD");
        FAIL() << "a closed transfer is not pending";
    } catch (const Kestrel::ArgumentOutOfRangeException& error) {
        // The whole message is compared, so its wording and the places of the id and the item are
        // fixed by this test.
        EXPECT_EQ(std::string(error.what()), "Не найдена транзакция с id " + id.ToString() + " и/или ресурсом RES_WOOD");
    }
}

TEST_F(ItemStorageTest, PendingTransfersCountPerItemAndCloseOnlyByTheirIdAndItem) {
    const Entity stone = items.Template("RES_STONE");
    const TransactionId first = Aspect().RegisterIncomingTransaction({wood, 3}, ItemSourceType::Chest, std::nullopt);
    const TransactionId second = Aspect().RegisterIncomingTransaction({wood, 4}, ItemSourceType::Chest, std::nullopt);
    const TransactionId rock = Aspect().RegisterIncomingTransaction({stone, 5}, ItemSourceType::Chest, std::nullopt);
    EXPECT_NE(first, second);
    EXPECT_EQ(Aspect().GetItemCountWithTransactions("RES_WOOD"), 7);
    EXPECT_EQ(Aspect().GetItemCountWithTransactions("RES_STONE"), 5);

    // The first id belongs to a wood transfer, so it does not match under stone even though stone
    // has a transfer pending.
    Aspect().CloseTransaction("RES_STONE", first);
    Aspect().CloseTransaction("RES_WOOD", TransactionId{});
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 0) << "another item's or an unknown id closes nothing";
    Aspect().CloseTransaction("RES_WOOD", first);
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 3);
    // Landing moves 3 from pending to stock, so the total stays 3 + 4 = 7.
    EXPECT_EQ(Aspect().GetItemCountWithTransactions("RES_WOOD"), 7);
    Aspect().CloseTransaction("RES_STONE", rock);
    Aspect().CloseTransaction("RES_WOOD", second);
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 7);
    EXPECT_EQ(Aspect().GetItemCount("RES_STONE"), 5);
    // Closed transfers leave no empty per-item entries behind.
    EXPECT_TRUE(Storage().transactions->empty());
}

TEST_F(ItemStorageTest, TheRecordKeepsCallOrderAndOnlyRemovalsThatHappened) {
    // No frame runs between these calls, so they share one record. The stock goes 2, still 2 after
    // the refused removal of 5, then 1, then 5.
    Aspect().AddItem({wood, 2}, ItemSourceType::EnemyDrop, "boar");
    EXPECT_FALSE(Aspect().RemoveItem({wood, 5}, SpendResourceType::Build, "bridge"));
    EXPECT_TRUE(Aspect().RemoveItem({wood, 1}, SpendResourceType::Build, "bridge"));
    Aspect().AddItem({wood, 4}, ItemSourceType::Chest, std::nullopt);

    ASSERT_NE(Changes(), nullptr);
    ASSERT_EQ(Changes()->input->size(), 2u);
    EXPECT_EQ((*Changes()->input)[0].type, ItemSourceType::EnemyDrop);
    EXPECT_EQ((*Changes()->input)[1].item.count, 4);
    ASSERT_EQ(Changes()->output->size(), 1u);
    EXPECT_EQ((*Changes()->output)[0].item.count, 1);
    EXPECT_EQ(Aspect().GetItemCount("RES_WOOD"), 5);
}

TEST_F(ItemStorageTest, ADestroyedStorageGivesItsDictionariesBackToThePool) {
    Aspect().RegisterIncomingTransaction({wood, 1}, ItemSourceType::Chest, std::nullopt);
    // The idle counts are taken after the transfer is registered and compared as differences,
    // because the pools are shared and may already hold collections from other tests.
    const auto idleItems = Kestrel::CollectionPool<ItemStorage::Items>::IdleCount();
    const auto idleTransactions = Kestrel::CollectionPool<ItemStorage::Transactions>::IdleCount();
    // The collections return during disposal itself, with a transfer still pending and no frame in
    // between.
    items.world->DisposeEntity(holder);
    EXPECT_EQ(Kestrel::CollectionPool<ItemStorage::Items>::IdleCount(), idleItems + 1);
    EXPECT_EQ(Kestrel::CollectionPool<ItemStorage::Transactions>::IdleCount(), idleTransactions + 1);
}

}  // namespace
}  // namespace Cobbleton::Items
