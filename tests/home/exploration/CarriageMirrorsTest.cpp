/*
 * Steps the carriage mirror, availability and handler-writing systems through a small world and
 * checks the components they leave on the mirror entities. MirrorRig holds the models, the world
 * and a home record that the tests, the spawn system and the writer share. A test first seeds
 * saved carriages and the player, then calls Start to push the systems and Ready to raise the
 * world-ready markers and run one frame. The seeding has to come before Ready, because the mirrors
 * are spawned from the record just once. Later steps change the storage or the handlers, run more
 * frames and read the result through the rig's lookups.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/repair/RepairSystem.h"
#include "home/carriages/CarriageUtility.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/exploration/CarriageAvailabilitySystems.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/exploration/CarriageMirrorSystems.h"
#include "home/exploration/HomeExplorationTestSupport.h"
#include "home/records/WarehouseState.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/train/TrainDataModels.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerSystem.h"
#include "world/conditions/ConditionComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Kestrel::Json::UtcDateTime;
using Stages::CarriageDataModel;

// The name is the item's id. The rig uses the same id for the template entities in the player's
// storage, which is what lets a price be compared with what the player holds.
std::shared_ptr<Items::ItemDataModel> Item(const std::string& id) {
    auto model = std::make_shared<Items::ItemDataModel>();
    model->SetName(id);
    return model;
}

// The entry links to the shared model passed in, so two prices in wood refer to one and the same
// item model.
Items::CountedItemData Counted(const std::shared_ptr<Items::ItemDataModel>& item, int count) {
    Items::CountedItemData data;
    data.itemData = App::ModelLink<Items::ItemDataModel>(item);
    data.count = count;
    return data;
}

// A train of one locomotive (3 levels) that takes a warehouse (listed twice) and a reception, the
// reception prebuilt in a reserved slot.
class MirrorRig {
public:
    // The clock is pinned before anything derives a date from it, so "30 s ago" gives the same
    // remaining time on each run.
    MirrorRig() {
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
        warehouse->SetName("CARRIAGE_WAREHOUSE");
        warehouse->levels.resize(3);
        // Entry 0 holds the price of building the carriage: with 3 wood the warehouse can be
        // bought, with 2 it cannot.
        warehouse->levels[0].upgradePrice = {Counted(wood, 3)};
        warehouse->levels[0].constructionTime = 60;
        // Entry i holds the price of reaching level i, so a warehouse at level 0 needs the 4 wood
        // written here, not the 3 of its own level.
        warehouse->levels[1].upgradePrice = {Counted(wood, 4)};
        warehouse->levels[1].constructionTime = 60;
        // The required locomotive level counts from one while levelIndex counts from zero: 2 is
        // met by a locomotive at levelIndex 1 and missed at levelIndex 0.
        warehouse->levels[1].locomotiveLevel = 2;
        // 50 wood is more than any test gives the player, so the step to the last level is out of
        // reach here.
        warehouse->levels[2].upgradePrice = {Counted(wood, 50)};
        reception->SetName("CARRIAGE_RECEPTION");
        reception->levels.resize(1);
        locomotive->SetName("LOCOMOTIVE");
        locomotive->levels.resize(3);
        // As with the warehouse, the price sits on the level being reached: a locomotive at level
        // 0 shows 5 gold, and one being built up to level 2 shows 9. Entry 0 has no price, since
        // the locomotive starts there.
        locomotive->levels[1].price = {Counted(gold, 5)};
        locomotive->levels[2].price = {Counted(gold, 9)};
        locomotive->levels[2].upgradeTime = 60;
        // The same model twice means two separate offers. One built warehouse uses up one entry
        // and leaves the other for sale.
        locomotive->carriages = {App::ModelLink<CarriageDataModel>(warehouse), App::ModelLink<CarriageDataModel>(warehouse)};
        Stages::ReservedCarriageSlotData slot;
        // A prebuilt slot counts as built without any record in the home state, so the reception
        // is listed among the built carriages even in a fresh game.
        slot.prebuilt = true;
        slot.carriage = App::ModelLink<CarriageDataModel>(reception);
        slot.uniqueId = "RECEPTION_1";
        locomotive->reservedCarriageSlots = {slot};
        // Records refer to their models by id, so a model has to be in the repository for its
        // carriage to get a mirror.
        models->AddModel(locomotive);
        models->AddModel(warehouse);
        models->AddModel(reception);
    }
    // The systems are popped only if Start pushed them. This body runs before the members are
    // destroyed, so the world and the home record still exist while the systems go.
    ~MirrorRig() {
        if (started) {
            items.cobble->PopSystems();
        }
    }

    void Start() {
        // The writer gets the home store before it joins the group, so its first late update
        // already has a record source.
        writer->Construct(states, nullptr);
        World& world = *items.world;
        // Both markers live for one frame and are removed in the cleanup phase. Registering them
        // before the systems run keeps a marker set in one frame from being seen again in the
        // next.
        Ecs::Extensions::RegisterOneFrameFilter<Ecs::WorldReadyFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<Items::ItemStorageChangedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        // The order matters within a frame. Repair and timers stand before the spawn, so a mirror
        // made in the ready frame keeps its full time: the countdown case reads exactly 30 after a
        // 0.5 s frame. Availability, the world-loaded check and the aggregator come after the
        // spawn, so Ready alone is enough to see their results.
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<Buildings::RepairSystem>())
                                      .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                                      .Update(std::make_shared<CarriageMirrorSpawnSystem>(states, models))
                                      .Update(std::make_shared<CarriageFetchBuildAvailabilitySystem>())
                                      .Update(std::make_shared<MirrorWorldReadySystem>())
                                      .Late(std::make_shared<CarriageFetchUpgradeAvailabilitySystem>())
                                      .Late(std::make_shared<CarriageMirrorConditionsAggregatorSystem>())
                                      .Late(writer)
                                      .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                      .Build());
        started = true;
    }
    // The stage becomes ready in this frame.
    void Ready() {
        // One entity carries both the lasting flag and the one-frame marker. They are committed
        // before the frame, so that the systems' filters find them in it.
        const Kestrel::Ecs::Entity ready = items.world->CreateEntity();
        items.world->GetStash<Ecs::WorldReadyFlag>().Set(ready, {});
        items.world->GetStash<Ecs::WorldReadyFrame>().Set(ready, {});
        items.world->Commit();
        Frame();
    }
    // The default step of 0.5 s makes two frames a second, which is the base of the frame counts
    // in the tests.
    void Frame(float dt = 0.5f) { RunFrame(*items.world, dt); }

    // Takes the seconds as a double and casts to clock ticks, so a fraction such as 58.5 s is kept
    // rather than cut to whole seconds.
    UtcDateTime Ago(double seconds) const {
        return CarriageUtility::Now() -
               std::chrono::duration_cast<Kestrel::Json::DateTimeTicks>(std::chrono::duration<double>(seconds));
    }
    // Stores a WarehouseState whatever the model id, and checks neither id nor level, so a test
    // can save a broken record. The returned pointer is the object in the home list: changes made
    // to it before Ready are what the spawn reads. The fetch creates the home state if there is
    // none yet.
    std::shared_ptr<CarriageState> Carriage(const std::string& modelId, const std::string& uniqueId, int level = 0) {
        auto state = std::make_shared<WarehouseState>(modelId, uniqueId);
        state->levelIndex = level;
        states->FetchHomeState()->carriages.push_back(state);
        return state;
    }
    Entity Player(int woodCount, int goldCount) {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(entity, {"PLAYER", 0, {}});
        world.GetStash<Items::ItemStorage>().Set(entity, Items::ItemStorage::Create(nullptr));
        // The items go into the component held by the stash, so it is fetched again after being
        // set instead of filling a local copy.
        auto& storage = world.GetStash<Items::ItemStorage>().Get(entity);
        storage.AddItem({woodTemplate, woodCount});
        storage.AddItem({goldTemplate, goldCount});
        world.Commit();
        return entity;
    }
    // Sets the player's wood and reports the change as the storage does.
    void SetWood(Entity player, int count) {
        World& world = *items.world;
        // Replaces the count and does not add to it: SetWood(player, 2) after 3 wood leaves 2.
        world.GetStash<Items::ItemStorage>().Get(player).SetItem({woodTemplate, count});
        // The component is edited directly here, so the marker is set by hand. Availability is
        // worked out again on this marker, and without it the old flags would stay.
        world.GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
        world.Commit();
    }

    // Searches the mirrors by unique id. The locomotive has no id of its own in the rig and is
    // found under its model name. With no match the result is an empty entity, which the tests
    // tell apart with IsAlive.
    Entity Mirror(const std::string& uniqueId) {
        auto& objects = items.world->GetStash<Stages::WorldObjectComponent>();
        for (const Entity entity : items.world->Filter().With<CarriageMirror>().With<Stages::WorldObjectComponent>().Build()) {
            if (objects.Get(entity).uniqueId == uniqueId) {
                return entity;
            }
        }
        return {};
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }
    template <class T>
    int Count() {
        int count = 0;
        for (Entity entity : items.world->Filter().With<T>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }
    const CarriageLevelComponent& Level(Entity entity) { return items.world->GetStash<CarriageLevelComponent>().Get(entity); }
    // Takes the first aggregator in the world, so it is of use only after the spawn has made one.
    // The tests call it again for each check instead of keeping the reference across frames.
    const CarriageMirrorConditionsAggregator& Aggregator() {
        return items.world->GetStash<CarriageMirrorConditionsAggregator>().Get(
            items.world->Filter().With<CarriageMirrorConditionsAggregator>().Build().First());
    }

    // Members are built in the order written, and that order is needed: the harness comes first,
    // and the item world must exist before the two template entities are made in it.
    Kestrel::Testing::FrameHarness harness;
    ItemWorld items;
    std::shared_ptr<Items::ItemDataModel> wood = Item("RES_WOOD");
    std::shared_ptr<Items::ItemDataModel> gold = Item("RES_GOLD");
    Entity woodTemplate = items.Template("RES_WOOD");
    Entity goldTemplate = items.Template("RES_GOLD");
    std::shared_ptr<Stages::WarehouseDataModel> warehouse = std::make_shared<Stages::WarehouseDataModel>();
    std::shared_ptr<Stages::ReceptionDataModel> reception = std::make_shared<Stages::ReceptionDataModel>();
    std::shared_ptr<Stages::LocomotiveDataModel> locomotive = std::make_shared<Stages::LocomotiveDataModel>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<HomeStateStore> states = std::make_shared<HomeStateStore>();
    std::shared_ptr<CarriageHandlerSerializationSystem> writer = std::make_shared<CarriageHandlerSerializationSystem>();
    // Set at the end of Start and read by the destructor.
    bool started = false;
};

TEST(CarriageUtilityRepairTimeTest, OnlyAWholeSecondLeftCountsAsRunning) {
    Kestrel::Testing::FrameHarness harness;
    harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
    const auto ago = [](double seconds) {
        return CarriageUtility::Now() -
               std::chrono::duration_cast<Kestrel::Json::DateTimeTicks>(std::chrono::duration<double>(seconds));
    };
    struct Case {
        const char* name;
        UtcDateTime start;
        bool running;
        int left;
    };
    // All cases use a repair of 60 s, and the remainder is cut to whole seconds before it is
    // judged. Started 58.5 s ago leaves 1.5 s, so 1 and running; started 59.5 s ago leaves 0.5 s,
    // so 0 and ended. Two different dates stand for "never started", and both must give not
    // running.
    const Case cases[] = {
        {"30 s left", ago(30), true, 30},
        {"1.5 s left is 1 s", ago(58.5), true, 1},
        {"under a second left has ended", ago(59.5), false, 0},
        {"ended", ago(90), false, 0},
        {"never started (smallest date)", Kestrel::Json::MinUtcDateTime, false, 0},
        {"never started (epoch)", Kestrel::Json::ToUtcDateTime({}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 shows that the out value is written in the false cases too, where 0 is
        // expected.
        int left = -1;
        EXPECT_EQ(CarriageUtility::TryGetRepairTime(60, c.start, left), c.running);
        EXPECT_EQ(left, c.left);
    }
}

// The stage loader readies the world in a continuation after the frame's updates, so its one-frame
// marker is gone before they run: the lasting flag alone spawns the mirrors, once.
TEST(CarriageMirrorsTest, AStageReadiedAfterTheUpdatesGetsItsMirrorsOnceFromTheLastingFlag) {
    MirrorRig rig;
    rig.Start();
    rig.Frame();
    // Sets the lasting flag without the one-frame marker that Ready would add, which is the state
    // left by a stage readied between frames.
    rig.items.world->GetStash<Ecs::WorldReadyFlag>().Set(rig.items.world->CreateEntity(), {});
    rig.items.world->Commit();
    rig.Frame();
    // The home has no carriage records, and the prebuilt reception gets no mirror of its own, so
    // the locomotive's is the one mirror expected.
    EXPECT_EQ(rig.Count<CarriageMirror>(), 1) << "the locomotive's mirror";
    EXPECT_EQ(rig.Count<CarriageMirrorConditionsAggregator>(), 1);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.Count<CarriageMirror>(), 1) << "no second spawn while the flag stays";
    EXPECT_EQ(rig.Count<CarriageMirrorConditionsAggregator>(), 1);
}

TEST(CarriageMirrorsTest, WithoutAHomeStateALevelZeroLocomotiveMirrorLoadsTheWorldInTheReadyFrame) {
    MirrorRig rig;
    rig.Start();
    rig.Frame();
    EXPECT_EQ(rig.Count<CarriageMirror>(), 0) << "nothing before the stage is ready";
    rig.Ready();
    // Neither the test nor Start has fetched the home state, so a record here must come from the
    // systems' work in the ready frame.
    ASSERT_NE(rig.states->home, nullptr) << "an empty home state is created";
    const Entity locomotive = rig.Mirror("LOCOMOTIVE");
    ASSERT_TRUE(rig.items.world->IsAlive(locomotive));
    EXPECT_EQ(rig.Count<CarriageMirror>(), 1);
    EXPECT_EQ(rig.Level(locomotive).levelIndex, 0);
    EXPECT_FALSE(rig.Level(locomotive).isMaxLevel);
    ASSERT_TRUE(rig.Level(locomotive).upgradePrice.has_value());
    EXPECT_EQ(rig.Level(locomotive).upgradePrice->at(0).count, 5) << "the next level's price";
    EXPECT_EQ(rig.Count<MirrorWorldLoadedFlag>(), 1) << "in the ready frame";
    const auto& mirror = rig.items.world->GetStash<LocomotiveMirror>().Get(locomotive);
    EXPECT_EQ(mirror.builtCarriagesIds, std::vector<std::string>{"CARRIAGE_RECEPTION"}) << "the prebuilt slot";
    // An assert and not an expect, because the next lines index into the list. The order is the
    // model's own carriages first, then the reserved slots.
    ASSERT_EQ(mirror.carriagesToBuild.size(), 3u) << "twice the warehouse, then the reserved reception";
    EXPECT_EQ(mirror.carriagesToBuild[2].id, "CARRIAGE_RECEPTION");
    EXPECT_EQ(mirror.carriagesToBuild[0].requiredLocomotiveLevel, 0);
}

TEST(CarriageMirrorsTest, ASavedConstructionCountsDownOrNotifiesAtOnce) {
    struct Case {
        const char* name;
        double startedAgo;  // < 0: never started
        bool isLocked;
        bool countingDown;
        bool lockedMirror;
        bool notifiesAtOnce;
    };
    // Level 0 takes 60 s to build. Started 300 s ago it is long over but still locked, so the
    // notice is due at once; started 30 s ago it has 30 s left and a countdown; an opened carriage
    // has neither a date nor a lock.
    const Case cases[] = {
        {"ended while away, never opened at home", 300, true, false, true, true},
        {"30 s left", 30, true, true, true, false},
        {"built and opened", -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorRig rig;
        auto state = rig.Carriage("CARRIAGE_WAREHOUSE", "W1");
        state->isLocked = c.isLocked;
        // A negative value leaves the record's start date at its default, which reads as never
        // started.
        if (c.startedAgo >= 0) {
            state->constructionStartTimeDate = rig.Ago(c.startedAgo);
        }
        rig.Start();
        rig.Ready();
        const Entity mirror = rig.Mirror("W1");
        ASSERT_TRUE(rig.items.world->IsAlive(mirror));
        EXPECT_EQ(rig.Has<Buildings::BrokenObjectComponent>(mirror), c.countingDown);
        EXPECT_EQ(rig.Has<Ecs::Actions::IsLocked>(mirror), c.lockedMirror);
        EXPECT_EQ(rig.Aggregator().buildComplete, c.notifiesAtOnce);
        if (c.countingDown) {
            EXPECT_FLOAT_EQ(rig.items.world->GetStash<Buildings::BrokenObjectComponent>().Get(mirror).remainTime, 30);
            // 58 frames of 0.5 s are 29 s, one second short of the end, so the notice must still
            // be off.
            for (int i = 0; i < 58; ++i) {
                rig.Frame();
            }
            EXPECT_FALSE(rig.Aggregator().buildComplete) << "29 s later";
            // Up to 6 more frames, or 3 s, leave room for rounding and for the finished repair to
            // reach the aggregator. The loop stops as soon as the notice shows.
            for (int i = 0; i < 6 && !rig.Aggregator().buildComplete; ++i) {
                rig.Frame();
            }
            EXPECT_TRUE(rig.Aggregator().buildComplete) << "about 30 s later";
            EXPECT_TRUE(rig.Has<Ecs::Actions::IsLocked>(mirror)) << "waits to be opened at home";
        }
        // One more frame shows that the notice stays on after the frame that raised it.
        rig.Frame();
        EXPECT_EQ(rig.Aggregator().buildComplete, c.notifiesAtOnce || c.countingDown) << "latched";
    }
}

TEST(CarriageMirrorsTest, ALocomotiveInItsUpgradeIsOneLevelBelowWithThePriceOfTheLevelBuilt) {
    MirrorRig rig;
    auto& home = *rig.states->FetchHomeState();
    home.locomotiveState = std::make_shared<LocomotiveState>();
    // The record already holds the level being built. With 10 of the 60 s gone the upgrade is
    // still running, so the mirror must show level 1, and its price is that of level 2, 9 gold.
    home.locomotiveState->levelIndex = 2;
    home.locomotiveState->isLocked = true;
    home.locomotiveState->constructionTimeDate = rig.Ago(10);
    // 100 gold covers the 9 gold price, so a missing upgrade flag can be due only to the running
    // build and not to a lack of money.
    rig.Player(0, 100);
    rig.Start();
    rig.Ready();
    const Entity locomotive = rig.Mirror("LOCOMOTIVE");
    EXPECT_EQ(rig.Level(locomotive).levelIndex, 1);
    EXPECT_TRUE(rig.Level(locomotive).isInBuildProcess);
    ASSERT_TRUE(rig.Level(locomotive).upgradePrice.has_value());
    EXPECT_EQ(rig.Level(locomotive).upgradePrice->at(0).count, 9);
    EXPECT_TRUE(rig.Has<Buildings::BrokenObjectComponent>(locomotive));
    EXPECT_FALSE(rig.Has<Ecs::Actions::IsLocked>(locomotive)) << "the locomotive mirror is never locked";
    // Wood has no part in the locomotive's price. The call is here for its storage marker, which
    // makes the availability be worked out once more.
    rig.SetWood(rig.items.world->Filter().With<Units::PlayerUnitStateComponent>().Build().First(), 1);
    rig.Frame();
    EXPECT_FALSE(rig.Has<CarriageUpgradeAvailableFlag>(locomotive)) << "never flagged while building";
}

TEST(CarriageMirrorsTest, ARecordWithAnUnknownModelOrLevelIsSkippedAndLogged) {
    Kestrel::Testing::LogCapture log;
    MirrorRig rig;
    rig.Carriage("CARRIAGE_GONE", "G1");
    // The warehouse has levels 0 to 2, so index 7 points past the end. The sound record comes
    // last, which shows that the spawn goes on after two bad ones.
    rig.Carriage("CARRIAGE_WAREHOUSE", "W9", 7);
    rig.Carriage("CARRIAGE_WAREHOUSE", "W1");
    rig.Start();
    rig.Ready();
    EXPECT_FALSE(rig.items.world->IsAlive(rig.Mirror("G1")));
    EXPECT_FALSE(rig.items.world->IsAlive(rig.Mirror("W9")));
    EXPECT_TRUE(rig.items.world->IsAlive(rig.Mirror("W1"))) << "later records still get mirrors";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "G1"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "W9"));
}

TEST(CarriageAvailabilityTest, AModelListedTwiceAndBuiltOnceCanStillBeBoughtUntilThePlayerSpends) {
    MirrorRig rig;
    // Level 2 is the warehouse's last, so this carriage can have no upgrade flag, while the second
    // listing can still be bought for 3 wood.
    rig.Carriage("CARRIAGE_WAREHOUSE", "W1", 2);
    const Entity player = rig.Player(3, 0);
    rig.Start();
    rig.Ready();
    // One flag and not two: one warehouse entry is used up by W1, and the prebuilt reception is
    // not for sale.
    EXPECT_EQ(rig.Count<CarriageBuildAvailabilityFlag>(), 1) << "the second warehouse entry";
    EXPECT_TRUE(rig.Aggregator().buildAvailable);
    // 2 wood no longer covers the building price of 3.
    rig.SetWood(player, 2);
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.Count<CarriageBuildAvailabilityFlag>(), 0) << "cleared at the next storage change";
    EXPECT_FALSE(rig.Aggregator().buildAvailable);
    EXPECT_FALSE(rig.Has<CarriageUpgradeAvailableFlag>(rig.Mirror("W1"))) << "at its last level, never";
}

TEST(CarriageAvailabilityTest, UpgradesNeedThePriceAndTheLocomotiveLevel) {
    struct Case {
        const char* name;
        int locomotiveLevel;
        int wood;
        double constructionAgo;  // < 0: none running
        bool flagged;
    };
    // The step to level 1 costs 4 wood and asks for locomotive level 2, which is levelIndex 1. The
    // first three cases break one condition at a time or none; the last shows that a running
    // construction does not hold the flag back.
    const Case cases[] = {
        {"price held, locomotive too low", 0, 4, -1, false},
        {"price held, locomotive high enough", 1, 4, -1, true},
        {"price short", 1, 3, -1, false},
        {"a carriage under construction can be flagged", 1, 4, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorRig rig;
        auto& home = *rig.states->FetchHomeState();
        home.locomotiveState = std::make_shared<LocomotiveState>();
        home.locomotiveState->levelIndex = c.locomotiveLevel;
        auto state = rig.Carriage("CARRIAGE_WAREHOUSE", "W1");
        if (c.constructionAgo >= 0) {
            state->constructionStartTimeDate = rig.Ago(c.constructionAgo);
            state->isLocked = true;
        }
        rig.Player(c.wood, 0);
        rig.Start();
        rig.Ready();
        EXPECT_EQ(rig.Has<CarriageUpgradeAvailableFlag>(rig.Mirror("W1")), c.flagged);
        // The player has no gold, while the locomotive's next level costs 5 or 9 depending on the
        // case.
        EXPECT_FALSE(rig.Has<CarriageUpgradeAvailableFlag>(rig.Mirror("LOCOMOTIVE"))) << "no gold";
    }
}

TEST(CarriageMirrorsTest, ADirtyMirrorWritesItsHandlersIntoItsHomeRecordOnly) {
    Kestrel::Testing::LogCapture log;
    MirrorRig rig;
    // Keeps the pointer to the record in the home list, so what the writer stores can be read from
    // it directly.
    auto kept = rig.Carriage("CARRIAGE_WAREHOUSE", "W1");
    rig.Carriage("CARRIAGE_WAREHOUSE", "W2");
    rig.Start();
    rig.Ready();
    World& world = *rig.items.world;
    // Links handler and mirror both ways: the handler names its owner and the mirror lists the
    // handler. The performed flag should come back as isPerformed in the record, and the dirty
    // mark on the mirror is what asks the writer to save.
    const auto addHandler = [&world](Entity mirror) {
        const Entity handler = world.CreateEntity();
        world.GetStash<Ecs::Handlers::HandlerComponent>().Set(handler, {"RescueCondition", mirror});
        world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, {});
        world.GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(handler, {});
        world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(mirror, {{handler}});
        world.GetStash<Ecs::Database::IsDirtyFlag>().Set(mirror, {});
    };
    addHandler(rig.Mirror("W1"));
    // W2's record is gone from the home state: a programming error, logged, the mark dropped.
    rig.states->home->carriages.pop_back();
    // W2's mirror outlives its record, so the writer finds a dirty mirror with nowhere to write.
    addHandler(rig.Mirror("W2"));
    world.Commit();
    rig.Frame();
    ASSERT_EQ(kept->handlers.size(), 1u);
    EXPECT_EQ(kept->handlers[0]->id, "RescueCondition");
    EXPECT_TRUE(kept->handlers[0]->isPerformed);
    EXPECT_EQ(kept->levelIndex, 0) << "nothing else of the record changes";
    EXPECT_EQ(rig.states->home->carriages.size(), 1u) << "no record is made for W2";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "для вагона не создан заранее стейт"));
    // The mark has to go even though nothing was saved, or the same mirror would be taken up again
    // in later frames.
    EXPECT_FALSE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(rig.Mirror("W2")));
}

}  // namespace
}  // namespace Cobbleton::Testing
