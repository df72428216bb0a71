/*
 * Listeners that write their calls to a shared journal pin down how the quest event bus delivers.
 * While closed, the bus buffers what is fired; Initialize opens it and replays the buffer in
 * firing order, and Dispose closes it again and empties the buffer. An event goes to the
 * subscribers of its run-time class, the latest subscriber first. Since the listeners of a test
 * share the journal, its order is the order of delivery. The last two tests cover the event
 * records themselves: their text form and their equality.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quests/InertQuests.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "support/LogCapture.h"

namespace Cobbleton::Quest {
namespace {

using Journal = std::vector<std::string>;

// The two handlers mark their entries differently, "a:CH_1" for a chest and "late>LOC_2" for a
// stage, so the journal shows which one ran.
struct Listener {
    Journal* journal;
    std::string name;
    std::function<void(const OpenChestEvent&)> then;

    void OnChest(const OpenChestEvent& event) {
        // Written before then runs, so the entry stands even when the callback throws or removes
        // this listener.
        journal->push_back(name + ":" + event.chestId);
        if (then)
            then(event);
    }
    void OnStage(const TeleportToStageEvent& event) { journal->push_back(name + ">" + event.stageId); }
};

class QuestEventHandlerTest : public ::testing::Test {
protected:
    // The bus is given a raw pointer, so the listener is allocated on its own: its address, and
    // the returned reference, stay valid while the vector grows.
    Listener& Add(const std::string& name) {
        listeners.push_back(std::make_unique<Listener>(Listener{&journal, name, {}}));
        bus.Subscribe<&Listener::OnChest>(listeners.back().get());
        return *listeners.back();
    }

    QuestEventHandler bus;
    Journal journal;
    std::vector<std::unique_ptr<Listener>> listeners;
};

// Chest and stage events are interleaved, so the expected journal shows one common firing order
// and not one pass per class.
TEST_F(QuestEventHandlerTest, ClosedBusBuffersInFiringOrderUntilInitialize) {
    Add("a");
    bus.FireEvent(OpenChestEvent("CH_1"));
    bus.FireEvent(TeleportToStageEvent("LOC_2"));
    bus.FireEvent(OpenChestEvent("CH_2"));
    // A tracker that subscribes after the events were fired still gets them.
    Listener late{&journal, "late", {}};
    bus.Subscribe<&Listener::OnStage>(&late);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.BufferedCount(), 3u);

    bus.Initialize();

    EXPECT_EQ(journal, (Journal{"a:CH_1", "late>LOC_2", "a:CH_2"}));
    EXPECT_EQ(bus.BufferedCount(), 0u);
}

TEST_F(QuestEventHandlerTest, OpenBusDeliversByRunTimeClassFromLastToFirst) {
    bus.Initialize();
    Add("a");
    Add("b");
    const OpenChestEvent chest("CH_1");
    // Through this reference the static type is QuestEvent, so the handlers of OpenChestEvent can
    // be found only by the run-time class.
    const QuestEvent& asBase = chest;
    bus.FireEvent(asBase);
    EXPECT_EQ(journal, (Journal{"b:CH_1", "a:CH_1"}));

    // No subscriber of the class: nothing happens and nothing waits.
    journal.clear();
    bus.FireEvent(BuildCarriageEvent("C_1"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.BufferedCount(), 0u);
}

TEST_F(QuestEventHandlerTest, SubscriptionIsOwnerAndHandlerAddedTwiceRunsTwice) {
    bus.Initialize();
    Listener& a = Add("a");
    bus.Subscribe<&Listener::OnChest>(&a);
    bus.Unsubscribe<&Listener::OnStage>(&a);  // another handler of the owner: not the same subscription
    bus.FireEvent(OpenChestEvent("X"));
    EXPECT_EQ(journal, (Journal{"a:X", "a:X"}));

    journal.clear();
    // Takes away one of the two equal entries; the other still receives Y.
    bus.Unsubscribe<&Listener::OnChest>(&a);
    bus.FireEvent(OpenChestEvent("Y"));
    EXPECT_EQ(journal, (Journal{"a:Y"}));
}

// Changes of the list made by a callback during the pass.
struct MidPassCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Which listeners (by index, 0 subscribed first) the callback of listener `actor` removes.
    int actor;
    std::vector<int> removed;
    Journal expected;
};

class QuestEventHandlerMidPassTest : public QuestEventHandlerTest,
                                     public ::testing::WithParamInterface<MidPassCase> {};

// Four listeners are called in the order 3, 2, 1, 0, and the one at actor unsubscribes itself or
// others in the middle of that walk. Listeners already called must not run again, and one removed
// while waiting must not run at all.
TEST_P(QuestEventHandlerMidPassTest, NoListenerIsSkippedOrRepeated) {
    const MidPassCase& param = GetParam();
    bus.Initialize();
    for (const char* name : {"0", "1", "2", "3"})
        Add(name);
    listeners[param.actor]->then = [this, &param](const OpenChestEvent&) {
        for (int index : param.removed)
            bus.Unsubscribe<&Listener::OnChest>(listeners[index].get());
    };
    bus.FireEvent(OpenChestEvent("E"));
    EXPECT_EQ(journal, param.expected);
}

// When 2 removes 0, the journal ends at 1:E. When 1 removes 3 and 2, both have had their turn, and
// 0 must still get the event although the list has become shorter.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestEventHandlerMidPassTest,
    ::testing::Values(MidPassCase{"removes_itself", 2, {2}, {"3:E", "2:E", "1:E", "0:E"}},
                      MidPassCase{"removes_called_ones", 1, {3, 2}, {"3:E", "2:E", "1:E", "0:E"}},
                      MidPassCase{
                          "removes_itself_and_all_called", 0, {0, 1, 2, 3}, {"3:E", "2:E", "1:E", "0:E"}},
                      MidPassCase{"removes_a_waiting_one", 2, {0}, {"3:E", "2:E", "1:E"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestEventHandlerTest, EventFiredDuringReplayArrivesBeforeOlderOnes) {
    Listener& a = Add("a");
    a.then = [this](const OpenChestEvent& event) {
        // The nested event comes back to this same callback; the test of the id keeps it from
        // firing without end.
        if (event.chestId == "1")
            bus.FireEvent(OpenChestEvent("nested"));
    };
    bus.FireEvent(OpenChestEvent("1"));
    bus.FireEvent(OpenChestEvent("2"));
    bus.Initialize();
    // When nested is fired, event 2 is still waiting in the buffer; nested goes straight out and
    // overtakes it.
    EXPECT_EQ(journal, (Journal{"a:1", "a:nested", "a:2"}));
}

TEST_F(QuestEventHandlerTest, DisposeDropsTheBufferAndKeepsSubscriptions) {
    Add("a");
    bus.Initialize();
    // Closes the bus, so the next event is buffered; the second Dispose then throws it away.
    bus.Dispose();
    bus.FireEvent(OpenChestEvent("dropped"));
    bus.Dispose();
    EXPECT_EQ(bus.BufferedCount(), 0u);
    // Buffered, as the bus is still closed. It reaches a, which subscribed before both calls of
    // Dispose.
    bus.FireEvent(OpenChestEvent("kept"));
    bus.Initialize();
    EXPECT_EQ(journal, (Journal{"a:kept"}));
}

TEST_F(QuestEventHandlerTest, ThrowingCallbackIsLoggedWithTheEventAndThePassGoesOn) {
    Kestrel::Testing::LogCapture log;
    bus.Initialize();
    Add("a");
    // Subscribed last and therefore called first, so the throw happens before a has had its turn.
    Add("b").then = [](const OpenChestEvent&) { throw std::runtime_error("broken tracker"); };
    EXPECT_NO_THROW(bus.FireEvent(OpenChestEvent("CH_1")));
    EXPECT_EQ(journal, (Journal{"b:CH_1", "a:CH_1"}));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "OpenChestEvent { chestId = CH_1 }"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "broken tracker"));
}

TEST_F(QuestEventHandlerTest, InertBusDeliversNothing) {
    InertQuestEventHandler inert;
    Listener a{&journal, "a", {}};
    inert.Subscribe<&Listener::OnChest>(&a);
    inert.Initialize();
    inert.FireEvent(OpenChestEvent("CH_1"));
    EXPECT_TRUE(journal.empty());
}

TEST(QuestEventsTest, TextFormsOfTheRecords) {
    // The text form prints the first two numbers, Entity(3:2); the third is left out.
    const Kestrel::Ecs::Entity entity{3, 2, 1};
    const Items::CountedEntityItem item{entity, 5};
    // The form is the class name, then the fields in braces; booleans print as True and False, and
    // a nested item prints its own record inside.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {OpenChestEvent("CH_1").ToString(), "OpenChestEvent { chestId = CH_1 }"},
        {BuildObjectEvent("B_1", true).ToString(),
         "BuildObjectEvent { ObjectId = B_1, isAnimationDone = True }"},
        {TransformerUpgradeEvent("T", 2, false).ToString(),
         "TransformerUpgradeEvent { ModelId = T, UpgradedLevelIndex = 2, IsAnimationDone = False }"},
        {ChangeTileEvent(entity, "TILE_1").ToString(),
         "ChangeTileEvent { entity = Entity(3:2), tileId = TILE_1 }"},
        {ExchangeCompleteEvent(item, item).ToString(),
         "ExchangeCompleteEvent { Price = CountedEntityItem { item = Entity(3:2), count = 5 }, "
         "Result = CountedEntityItem { item = Entity(3:2), count = 5 } }"},
        {UpgradeItemEvent("AXE", 3).ToString(), "UpgradeItemEvent { ItemId = AXE, Level = 3 }"},
        {BuildCarriageEvent("CARGO").ToString(), "BuildCarriageEvent { CarriageId = CARGO }"},
        {CarriageUnlockEvent(entity, "CARGO").ToString(),
         "CarriageUnlockEvent { Entity = Entity(3:2), CarriageId = CARGO }"},
        {CarryItemPickEvent("LOG").ToString(), "CarryItemPickEvent { CarryItemId = LOG }"},
        {CarryItemPutEvent("LOG").ToString(), "CarryItemPutEvent { CarryItemId = LOG }"},
        {ChoiceDoneEvent("C1").ToString(), "ChoiceDoneEvent { ChoiceObjectId = C1 }"},
        {CraftStartedEvent("MILL").ToString(), "CraftStartedEvent { craftBuildingId = MILL }"},
        {EnemyDeathEvent("WOLF").ToString(), "EnemyDeathEvent { EnemyId = WOLF }"},
        {InhabitantSavedEvent("BOB").ToString(), "InhabitantSavedEvent { InhabitantId = BOB }"},
        {ResourceStorageOutputEvent(entity).ToString(),
         "ResourceStorageOutputEvent { OutputZoneEntity = Entity(3:2) }"},
        {StoreItemEvent("HELMET").ToString(), "StoreItemEvent { itemId = HELMET }"},
        {TeleportToStageEvent("LOC_2").ToString(), "TeleportToStageEvent { stageId = LOC_2 }"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(QuestEventsTest, ValueEqualityNeedsTheSameClassAndFields) {
    const Kestrel::Ecs::Entity entity{3, 2, 1};
    EXPECT_EQ(OpenChestEvent("A"), OpenChestEvent("A"));
    EXPECT_NE(OpenChestEvent("A"), OpenChestEvent("B"));
    // Same field values, different classes.
    const QuestEvent& pick = CarryItemPickEvent("C");
    // The const references keep both temporaries alive and hide their classes from the static
    // types of the comparison, so the inequality has to come from the run-time class.
    const QuestEvent& put = CarryItemPutEvent("C");
    EXPECT_FALSE(pick == put);
    EXPECT_TRUE(pick == *pick.Clone());
    EXPECT_EQ(ChangeTileEvent(entity, "T"), ChangeTileEvent(entity, "T"));
    // Differs in the entity's second number alone, which is enough to make the events unequal.
    EXPECT_NE(ChangeTileEvent(entity, "T"), ChangeTileEvent(Kestrel::Ecs::Entity{3, 3, 1}, "T"));
    EXPECT_NE(BuildObjectEvent("B", false), BuildObjectEvent("B", true));
    const auto [modelId, level, done] = TransformerUpgradeEvent("T", 1, true);
    EXPECT_EQ(modelId, "T");
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace Cobbleton::Quest
