/*
 * Runs a receiver's pulling system against one giver, frame by frame, and checks the size and
 * timing of the transfers it starts. A test sets a price and the giver's stock, then reports the
 * contact through collision components on the giver. The system answers with transfer entities and
 * a shortage marker, which are collected and cleared between checks. Price and stock must be in
 * place before the frames that are to use them. The last test runs no frames of its own and
 * queries the receiver's aspect directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/transactions/ItemTransactionComponents.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "support/EngineHarness.h"
#include "units/collision/CollisionComponents.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

// A receiver with a price and a giver touching it; each Frame is 0.02 s.
struct ReceiverRun {
    // With a delay of 0.1 s a pull falls due every five frames. The group holds just the tracking
    // system and the shortage probe, so nothing in it lands a transfer: what was pulled stays in
    // flight.
    ReceiverRun() {
        settings->steps = 10;
        settings->delay = 0.1f;
        // Linear, with a key at every step so that each step reads its value exactly.
        std::vector<Kestrel::Engine::Keyframe> keys;
        for (int step = 0; step <= 10; ++step) {
            // Time equals value and both slopes are 1, so step 3 sits on the key (0.3, 0.3).
            keys.emplace_back(static_cast<float>(step) / 10.0f, static_cast<float>(step) / 10.0f, 1.0f, 1.0f);
        }
        settings->transactionCurve = Kestrel::Engine::AnimationCurve(keys);
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<ItemReceiverTrackSystem>(settings))
                                      .Late(std::make_shared<Testing::LateStep>(events, "short",
                                                                                [this](Kestrel::Ecs::World& world) {
                                                                                    // The probe sits in the late phase, after the
                                                                                    // tracking system's update, so it sees a marker set
                                                                                    // in the same frame.
                                                                                    if (world.GetStash<OutOfRequiredItemsFrame>().Has(receiver)) {
                                                                                        ++shortages;
                                                                                    }
                                                                                }))
                                      .Build());
        items.world->GetStash<ItemStorage>().Set(giver, ItemStorage::Create(nullptr));
        items.world->GetStash<ItemStorage>().Set(receiver, ItemStorage::Create(nullptr));
        items.Frame();
    }
    // The probe captures this object, so the group has to go before the members it reads are
    // destroyed.
    ~ReceiverRun() { items.cobble->PopSystems(); }

    void Price(std::vector<CountedEntityItem> price) {
        ItemReceiver value;
        value.id = "chest-1";
        value.items = std::move(price);
        items.world->GetStash<ItemReceiver>().Set(receiver, value);
    }
    // Writes to the storage itself and not through its aspect, so no source type or origin is
    // needed.
    void Give(Entity item, int count) { items.world->GetStash<ItemStorage>().Get(giver).AddItem(item, count); }
    // One frame with the giver in the zone (or leaving it).
    void Frame(bool inside = true) {
        // The contact is recorded on the giver and lists the receiver. A fresh record is built
        // each time, so the receiver stands in exactly one of the two lists: active while inside,
        // exit for the frame of leaving.
        auto frame = Units::CollisionUpdateFrame::Create();
        (inside ? frame.activeCollision : frame.collisionExit)->push_back(receiver);
        items.world->GetStash<Units::CollisionUpdateFrame>().Set(giver, std::move(frame));
        items.world->GetStash<Units::CollisionDataReady>().Set(giver, {});
        items.Frame();
    }
    // The portions of the transfers started since the last call.
    std::vector<int> Portions(const std::string& id) {
        // Transfers of other items are left in the world, so two items pulled in one frame can be
        // read by two calls, one for each id.
        std::vector<int> portions;
        std::vector<Entity> seen;
        for (const Entity entity : items.world->Filter().With<ItemTransaction>().Build()) {
            const auto& transfer = items.world->GetStash<ItemTransaction>().Get(entity);
            if (transfer.item.Id() == id) {
                portions.push_back(transfer.item.count);
                seen.push_back(entity);
            }
        }
        // Disposal waits until the filter has been walked, so the set being iterated does not
        // change underneath the loop. It also keeps the next call from reporting the same
        // transfers again.
        for (const Entity entity : seen) {
            items.world->DisposeEntity(entity);
        }
        return portions;
    }
    // Whether a shortage was marked since the last call.
    bool Short() {
        const bool marked = shortages > 0;
        // Reading clears the count, so a second call without a frame in between returns false.
        shortages = 0;
        return marked;
    }

    // The order of these members matters: the engine is built first and destroyed last, and the
    // entities below are created in the world held by items.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<ItemTransactionSettings> settings = std::make_shared<ItemTransactionSettings>();
    Entity giver = items.world->CreateEntity();
    Entity receiver = items.world->CreateEntity();
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    Testing::Events events;
    int shortages = 0;
};

// Pulls every 0.1 s (5 frames), the portion following the linear curve from 1: never past what is
// missing or what the giver holds.
TEST(ItemReceiverTest, PortionsRampAlongTheCurveWithinWhatIsMissingAndHeld) {
    struct Case {
        const char* name;
        int price;
        int held;
        std::vector<int> portions;
    };
    // In the first case 1 + 2 + 4 + 6 = 13, so the last portion is the 7 still missing from 20. In
    // the second, 1 + 2 = 3 leaves the giver 2 of its 5, and that caps the third portion.
    const std::vector<Case> cases = {
        {"ramp up to the price", 20, 100, {1, 2, 4, 6, 7}},
        {"the giver runs out", 20, 5, {1, 2, 2}},
        {"a price of one", 1, 9, {1}},
    };
    for (const Case& c : cases) {
        ReceiverRun run;
        run.Price({CountedEntityItem(run.wood, c.price)});
        run.Give(run.wood, c.held);
        std::vector<int> portions;
        // 60 frames are 1.2 s, room for about twelve pulls where the longest case needs five. The
        // surplus frames prove that pulling stops once the price is covered.
        for (int frame = 0; frame < 60; ++frame) {
            run.Frame();
            for (int portion : run.Portions("RES_WOOD")) {
                portions.push_back(portion);
            }
        }
        EXPECT_EQ(portions, c.portions) << c.name;
    }
}

// Two items are served in one frame; leaving restarts the ramp; lacking one item resets only its
// step and marks the shortage once.
TEST(ItemReceiverTest, BothItemsInOneFrameLeavingRestartsAndAShortageIsReportedOnce) {
    ReceiverRun run;
    run.Price({CountedEntityItem(run.wood, 20), CountedEntityItem(run.stone, 20)});
    run.Give(run.wood, 100);
    run.Give(run.stone, 1);
    // The first contact pulls at once, without waiting out the delay, and takes the giver's only
    // stone.
    run.Frame();
    EXPECT_EQ(run.Portions("RES_WOOD"), std::vector<int>{1});
    EXPECT_EQ(run.Portions("RES_STONE"), std::vector<int>{1});
    EXPECT_FALSE(run.Short());
    std::vector<int> next;
    int frames = 0;
    while (next.empty() && frames < 10) {
        run.Frame();
        next = run.Portions("RES_WOOD");
        ++frames;
    }
    // Five frames of 0.02 s make up the 0.1 s delay; a sixth is allowed because the summed floats
    // may fall just short of it.
    EXPECT_GE(frames, 5) << "waiting out the delay";
    EXPECT_LE(frames, 6);
    EXPECT_EQ(next, std::vector<int>{2});
    EXPECT_TRUE(run.Short()) << "no stone left";
    const auto& steps = run.items.world->GetStash<ItemReceiver>().Get(run.receiver).receiveSteps;
    // The missing stone puts its own step back to 0, while wood has completed two pulls and stands
    // at 2.
    EXPECT_EQ(steps.at("RES_STONE"), 0);
    EXPECT_EQ(steps.at("RES_WOOD"), 2);
    for (int frame = 0; frame < 5; ++frame) {
        run.Frame();
        EXPECT_FALSE(run.Short()) << "once per shortage";
    }
    // The result is dropped on purpose: the call clears wood transfers started during the five
    // frames above, which would otherwise turn up in the check after re-entry.
    run.Portions("RES_WOOD");
    run.Frame(false);
    EXPECT_TRUE(run.items.world->GetStash<ItemReceiver>().Get(run.receiver).receiveSteps.empty());
    std::vector<int> again;
    for (int frame = 0; frame < 10 && again.empty(); ++frame) {
        run.Frame();
        again = run.Portions("RES_WOOD");
    }
    EXPECT_EQ(again, std::vector<int>{1}) << "the ramp starts again";
}

// 3 of 5 in flight: 2 missing, not filled; once landed, filled.
TEST(ItemReceiverTest, ItemsInFlightCountAsDeliveredForTheNeedButNotForFilled) {
    ReceiverRun run;
    run.Price({CountedEntityItem(run.wood, 5)});
    // The aspects work straight on the stashes, so this test needs no frame and sets each state by
    // hand.
    auto to = run.items.world->GetAspectFactory<ItemStorageAspect>().Get(run.receiver);
    const TransactionId flight = to.RegisterIncomingTransaction(CountedEntityItem(run.wood, 3), ItemSourceType::Chest, "chest-1");
    const auto aspect = run.items.world->GetAspectFactory<ItemReceiverAspect>().Get(run.receiver);
    std::vector<ReceivedItemData> remain;
    aspect.GetRemainItems(run.giver, remain);
    ASSERT_EQ(remain.size(), 1u);
    // The need is 5 - 3 = 2. The giver holds no wood yet, so the entry is listed but not
    // available.
    EXPECT_EQ(remain[0].item.count, 2);
    EXPECT_FALSE(remain[0].availableToReceive);
    EXPECT_FALSE(aspect.IsFilled());
    // Two are enough although the price is 5, because the three in flight are already taken off
    // the need.
    run.Give(run.wood, 2);
    EXPECT_TRUE(aspect.HasAllRequiredItems(run.giver));
    // Closing lands the 3, and the 2 added next bring the stock to the full 5.
    to.CloseTransaction("RES_WOOD", flight);
    to.AddItem(CountedEntityItem(run.wood, 2), ItemSourceType::Chest, std::string("chest-1"));
    EXPECT_TRUE(aspect.IsFilled());
    ReceivedItemData data;
    // A priced item that is fully delivered is still found, with a count of 0; false means that
    // the id is not in the price.
    EXPECT_TRUE(aspect.TryGetRemainItem(run.giver, "RES_WOOD", data));
    EXPECT_EQ(data.item.count, 0);
    EXPECT_FALSE(aspect.TryGetRemainItem(run.giver, "RES_GOLD", data));
}

}  // namespace
}  // namespace Cobbleton::Items
