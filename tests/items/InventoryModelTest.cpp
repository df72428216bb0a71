/*
 * Exercises the inventory model on its own, with no systems running: adding, removing, capacity
 * and one-time initialization. The fixture subscribes to the model's four change events and writes
 * them into one list of strings, so a test can compare both the content and the order of what was
 * raised. Recording versions of analytics and the game logger show what was reported besides the
 * events. Tests that add stock first clear the list before the step they examine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

class InventoryModelTest : public ::testing::Test {
protected:
    InventoryModelTest() {
        // In these handlers item.count is the balance after the change and count is the change
        // itself, so adding 2 to a held 3 is written as "add RES_WOOD 5 +2".
        model.OnResourcesAdd().Add([this](const CountedEntityItem& item, int count) {
            events.push_back("add " + item.Id() + " " + std::to_string(item.count) + " +" + std::to_string(count));
        });
        model.OnResourcesRemove().Add([this](const CountedEntityItem& item, int count) {
            events.push_back("remove " + item.Id() + " " + std::to_string(item.count) + " -" + std::to_string(count));
        });
        // The BackportIgnore events are written with "!" and no details; they are raised for
        // direct changes and stay silent for AddBackportItem and RemoveBackportItem, which keeps
        // mirrored changes from being mirrored again.
        model.OnResourcesAddBackportIgnore().Add([this](const CountedEntityItem&, int) { events.push_back("add!"); });
        model.OnResourcesRemoveBackportIgnore().Add(
            [this](const CountedEntityItem&, int) { events.push_back("remove!"); });
    }

    Testing::ItemWorld items;
    std::shared_ptr<BackpackModel> backpack = std::make_shared<BackpackModel>();
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<Testing::RecordingGameLogger> logger = std::make_shared<Testing::RecordingGameLogger>();
    InventoryModel model{backpack, analytics, logger};
    std::vector<std::string> events;
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    // The flags after the id are, in order, resource, unlimited and hidden, as the tests below use
    // them; wood and stone rely on the defaults for a visible, limited resource.
    Entity gold = items.Template("RES_GOLD", true, true);
    Entity hidden = items.Template("RES_HIDDEN", true, false, true);
    Entity tool = items.Template("TOOL_AXE", false);
};

TEST_F(InventoryModelTest, IdsThatDifferInCaseShareOneEntry) {
    const Entity lower = items.Template("res_wood");
    model.AddItem({wood, 2}, ItemSourceType::Chest, std::nullopt);
    model.AddItem({lower, 3}, ItemSourceType::Chest, std::nullopt);
    ASSERT_EQ(model.AvailableItems().size(), 1u);
    EXPECT_EQ(model.AvailableItems()[0].item, wood) << "the first entity stays";
    EXPECT_EQ(model.GetItemCount("Res_Wood"), 5);
    EXPECT_TRUE(model.HasItem("RES_WOOD", 5));
    // Lookup by item goes through the id as well: the lower-case entity finds the shared entry,
    // which holds 2 + 3 = 5, one short of the 6 asked for.
    EXPECT_FALSE(model.HasItem(CountedEntityItem(lower, 6)));
}

TEST_F(InventoryModelTest, TryAddItemChecksOnlyLimitedResourcesAgainstTheBackpack) {
    struct Case {
        const char* name;
        int held;  // limited units held before
        Entity item;
        int count;
        bool accepted;
    };
    // The backpack's capacity is 100000 here, so 99990 + 10 just fits and 99990 + 11 does not; for
    // the hidden resource 99995 + 5 fits and 99995 + 6 does not.
    const std::vector<Case> cases = {
        {"fits to the unit", 99990, wood, 10, true},
        {"one too many", 99990, wood, 11, false},
        {"unlimited ignores the backpack", 100000, gold, 500, true},
        {"hidden limited is still checked", 99995, hidden, 6, false},
        {"hidden limited that fits", 99995, hidden, 5, true},
        {"a tool is never added", 0, tool, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case keeps the stock of one case from using up the capacity of the next;
        // the shared backpack supplies just the capacity.
        InventoryModel fresh(backpack, analytics, logger);
        fresh.AddItem({stone, c.held}, ItemSourceType::Command, std::nullopt);
        EXPECT_EQ(fresh.TryAddItem({c.item, c.count}, ItemSourceType::EnemyDrop, "boar"), c.accepted);
        // A refused item leaves a count of 0: nothing is added up to the limit.
        EXPECT_EQ(fresh.GetItemCount(CountedEntityItem(c.item).Id()), c.accepted ? c.count : 0);
    }
}

TEST_F(InventoryModelTest, HiddenAndUnlimitedResourcesUseNoCapacity) {
    model.AddItem({wood, 4}, ItemSourceType::Chest, std::nullopt);
    model.AddItem({gold, 50}, ItemSourceType::Chest, std::nullopt);
    model.AddItem({hidden, 7}, ItemSourceType::Chest, std::nullopt);
    model.AddItem({tool, 1}, ItemSourceType::Chest, std::nullopt);
    EXPECT_EQ(model.CurrentResourceCount(), 4);
    // Just the 4 wood count against the capacity: 100000 - 4 = 99996.
    EXPECT_EQ(model.FreeCapacity(), 99996);
    // The hidden resource and the tool appear in neither list, so each list has a single entry.
    ASSERT_EQ(model.LimitedResources().size(), 1u);
    ASSERT_EQ(model.UnlimitedResources().size(), 1u);
    EXPECT_EQ(model.UnlimitedResources()[0].Id(), "RES_GOLD");
}

TEST_F(InventoryModelTest, AnAddRaisesItsEventsThenLogsAndReportsTheBalance) {
    EXPECT_TRUE(model.TryAddItem({wood, 3}, ItemSourceType::EnemyDrop, "boar"));
    model.AddBackportItem({wood, 2}, ItemSourceType::ResourceContainer, "tree");
    // The second add comes through the backport call and therefore has no "add!" after it.
    EXPECT_EQ(events, (std::vector<std::string>{"add RES_WOOD 3 +3", "add!", "add RES_WOOD 5 +2"}));
    // The third field is the capacity left after each add: 100000 - 3 = 99997, then 99997 - 2 =
    // 99995.
    EXPECT_EQ(logger->added, (std::vector<Testing::RecordingGameLogger::Line>{{"RES_WOOD", 3, 99997, {}},
                                                                             {"RES_WOOD", 2, 99995, {}}}));
    EXPECT_EQ(analytics->added,
              (std::vector<Testing::RecordingAnalytics::Event>{{"RES_WOOD", 3, 2, "boar", 3},
                                                               {"RES_WOOD", 2, 0, "tree", 5}}));
}

TEST_F(InventoryModelTest, RemovingMoreThanIsHeldRemovesWhatThereIsAndReportsThat) {
    model.AddItem({wood, 4}, ItemSourceType::Chest, std::nullopt);
    events.clear();
    model.RemoveItem("RES_WOOD", 10, SpendResourceType::Build, "bridge", false);

    // The request for 10 is cut to the 4 held, and the event, the log line and the analytics entry
    // all carry 4; the emptied entry leaves the list instead of staying at 0.
    EXPECT_EQ(events, (std::vector<std::string>{"remove RES_WOOD 0 -4", "remove!"}));
    EXPECT_TRUE(model.AvailableItems().empty());
    EXPECT_EQ(logger->removed,
              (std::vector<Testing::RecordingGameLogger::Line>{{"RES_WOOD", 4, 100000, "Неизвестно"}}));
    EXPECT_EQ(analytics->removed,
              (std::vector<Testing::RecordingAnalytics::Event>{{"RES_WOOD", 4, 3, "bridge", 0}}));
}

TEST_F(InventoryModelTest, RemovalsOfItemsNotHeldAndMirrorRemovals) {
    // Removing an id that has no entry is silent: no event, no log line and no analytics.
    model.RemoveItem("RES_WOOD", 1, SpendResourceType::Build, std::nullopt, false);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logger->removed.empty());
    EXPECT_TRUE(analytics->removed.empty());

    model.AddItem({wood, 4}, ItemSourceType::Chest, std::nullopt);
    events.clear();
    model.RemoveBackportItem({wood, 1}, SpendResourceType::Craft, std::nullopt);
    EXPECT_EQ(events, (std::vector<std::string>{"remove RES_WOOD 3 -1"}));
    EXPECT_EQ(model.GetItemCount("RES_WOOD"), 3);
}

TEST_F(InventoryModelTest, InitializeSumsRepeatedIdsRaisesEveryAddAndOnlyOnce) {
    model.Initialize({{wood, 2}, {stone, 1}, {wood, 3}});
    EXPECT_TRUE(model.IsInitialized());
    EXPECT_EQ(model.GetItemCount("RES_WOOD"), 5);
    // A repeated id is added on top of the earlier entry, not replaced, so the second wood shows a
    // balance of 2 + 3 = 5.
    EXPECT_EQ(events, (std::vector<std::string>{"add RES_WOOD 2 +2", "add!", "add RES_STONE 1 +1", "add!",
                                                "add RES_WOOD 5 +3", "add!"}));
    // Initialization restores stock rather than gaining it, so subscribers hear of it but the log
    // and analytics do not.
    EXPECT_TRUE(logger->added.empty());
    EXPECT_TRUE(analytics->added.empty());
    try {
        model.Initialize({});
        FAIL() << "a second Initialize must throw";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Двойная инициализация InventoryModel");
    }
}

}  // namespace
}  // namespace Cobbleton::Items
