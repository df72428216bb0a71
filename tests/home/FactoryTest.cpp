/*
 * Drives the factory systems in an in-memory world and checks when wood is produced, paused,
 * restored, saved and open to collection. The FactoryTest fixture pushes the systems as one stage
 * group, makes a carriage entity by hand and has OpenFactorySpawn add the factory's own
 * components. A test then sets flags, frame components or the timer's remaining time, runs a
 * frame, and reads storage and timer back. The cycle timer is an entity of its own, so its flags
 * are set there and not on the factory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/carriages/CarriageUtility.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/factory/FactorySystems.h"
#include "home/records/WarehouseState.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Ecs::Timers::Timer;
using Ecs::Timers::TimerFinishedFlag;
using Ecs::Timers::TimerPausedFlag;
using Kestrel::Json::UtcDateTime;

// The home fetches and GetStageState hand out the same record, so a test and the systems share one
// object: what a test pushes into home->carriages can be found by its id, and what a system writes
// can be read back without a save.
class HomeStates final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = false;
        return home;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return home; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return home; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        return false;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override { return false; }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {}
    void Save(const std::string&) override {}

    std::shared_ptr<Stages::HomeStageState> home = std::make_shared<Stages::HomeStageState>();
};

// Opens the creation hooks of the generic spawn.
class OpenFactorySpawn final : public FactorySpawnSystem {
public:
    void New(Stages::FactoryDataModel& data, const FactoryTemplate& t, Entity entity) { CreateRuntimeComponent(data, t, entity); }
    void Restored(Stages::FactoryDataModel& data, const FactoryTemplate& t, const FactoryState& state, Entity entity) {
        CreateRuntimeComponent(data, t, state, entity);
    }
};

// A factory of wood, level 1: base 1 per 60 s cycle, holds 10, 2 places; level 2: base 1 per
// 30 s; level 3: per 15 s. A worker's productivity is set per test.
class FactoryTest : public ::testing::Test {
public:
    FactoryTest() {
        // The clock is pinned, so a saved start can be compared for equality with SecondsAgo(30)
        // even after a frame has run.
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
        World& world = *items.world;
        FactoryTemplate levels;
        levels.levels.push_back({{wood, 1}, 60, 10, 2, {}});
        levels.levels.push_back({{wood, 1}, 30, 10, 2, {}});
        levels.levels.push_back({{wood, 1}, 15, 10, 2, {}});
        world.GetStash<FactoryTemplate>().Set(templateEntity, levels);
        CarriageTemplate carriage;
        // Level index 1 takes 100 s to construct, here and in the data model below. The restore
        // test counts on it: a construction started 170 s ago has been over for 70 s.
        carriage.levels.resize(3);
        carriage.levels[1].constructionTime = 100;
        world.GetStash<CarriageTemplate>().Set(templateEntity, carriage);
        model.levels.resize(3);
        model.levels[1].constructionTime = 100;

        spawn->Construct(nullptr, registry, database, nullptr, utility, {});
        // Focus sync, spawn, upgrade and process are update systems; restore and serialization are
        // late ones. A test that calls Update alone has therefore run neither the restore nor the
        // writing of the record.
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<FactoryFocusSyncSystem>(states, utility))
                                      .Update(spawn)
                                      .Update(std::make_shared<FactoryUpgradeSystem>())
                                      .Update(std::make_shared<FactoryProcessSystem>())
                                      .Late(std::make_shared<FactoryRestoreProducedItemsSystem>())
                                      .Late(std::make_shared<FactorySerializationSystem>(states))
                                      .Build());
        items.Frame();
    }
    // The group is popped in the destructor body, while the world and the shared members its
    // systems were built with still exist; members are destroyed only afterwards.
    ~FactoryTest() override { items.cobble->PopSystems(); }

    // The carriage as the generic spawn leaves it, then the factory's own components.
    Entity Carriage(int level) {
        // Nothing is committed here; the caller does that once the factory components are on. The
        // unique id is fixed to FACTORY_1, which ties the entity to its saved record, so a fixture
        // is meant for one factory.
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<BaseCarriageComponent>().Set(entity, {templateEntity, level});
        world.GetStash<CarriageSlotComponent>().Set(entity, {});
        world.GetStash<Stages::WorldObjectComponent>().Set(entity, {"CARRIAGE_FACTORY", "FACTORY_1"});
        return entity;
    }
    // A negative productivity means no worker at all, unlike 0, which adds a worker who
    // contributes nothing. The timer is still paused on return, as creation leaves it, so a test
    // that needs a running cycle removes TimerPausedFlag itself.
    Entity Built(int level, int workerProductivity = -1) {
        const Entity entity = Carriage(level);
        spawn->New(model, Template(), entity);
        World& world = *items.world;
        world.GetStash<IsBuilt>().Set(entity, {});
        world.GetStash<BaseCarriageComponent>().Get(entity).currentLevelIndex = level;
        if (workerProductivity >= 0) {
            AddWorker(entity, workerProductivity);
        }
        world.GetStash<WaitingForAssignmentFlag>().Remove(entity);
        world.Commit();
        return entity;
    }
    // Call this after New or Restored, since the factory must already have its
    // WorkerPlacementComponent. The worker's productivity adds to the base: base 1 and a worker of
    // 2 make 3 wood per cycle.
    void AddWorker(Entity factory, int productivity) {
        World& world = *items.world;
        const Entity inhabitantTemplate = world.CreateEntity();
        world.GetStash<InhabitantHomeTemplate>().Set(
            inhabitantTemplate, InhabitantHomeTemplate{"INH", nullptr, nullptr, {}, {{productivity, 0, {}}}, InhabitantRole::Any});
        const Entity worker = world.CreateEntity();
        world.GetStash<InhabitantHomeComponent>().Set(worker, {"W", 0, inhabitantTemplate});
        world.GetStash<WorkerPlacementComponent>().Get(factory).workers.push_back(worker);
    }
    FactoryTemplate& Template() { return items.world->GetStash<FactoryTemplate>().Get(templateEntity); }
    FactoryAspect Aspect(Entity factory) { return items.world->GetAspectFactory<FactoryAspect>().Get(factory); }
    Timer& TimerOf(Entity factory) { return items.world->GetStash<Timer>().Get(Aspect(factory).TimerEntity()); }
    bool Paused(Entity factory) { return items.world->GetStash<TimerPausedFlag>().Has(Aspect(factory).TimerEntity()); }
    void Store(Entity factory, int count) { items.world->GetStash<Items::ItemStorage>().Get(factory).AddItem({wood, count}); }
    int Stored(Entity factory) { return Aspect(factory).CurrentItemCount(); }
    // The running cycle ends in the next update.
    void EndCycle(Entity factory) {
        // Time and flag are both set by hand, so no seconds have to pass for a cycle to end.
        TimerOf(factory).remainTime = 0;
        items.world->GetStash<TimerFinishedFlag>().Set(Aspect(factory).TimerEntity(), {});
        items.world->Commit();
    }
    template <class T>
    void Put(Entity entity, T component = {}) {
        items.world->GetStash<T>().Set(entity, component);
        items.world->Commit();
    }
    void Frame() { items.Frame(); }
    UtcDateTime SecondsAgo(int seconds) {
        return Kestrel::Json::ToUtcDateTime(harness.clock->UtcNow() - std::chrono::seconds(seconds));
    }

    // Members are initialized in this order. wood and templateEntity are made from items, so they
    // must stay below it.
    Kestrel::Testing::FrameHarness harness;
    ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    Entity templateEntity = items.world->CreateEntity();
    Stages::FactoryDataModel model;
    std::shared_ptr<CarriageUtility> utility = std::make_shared<CarriageUtility>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<HomeStates> states = std::make_shared<HomeStates>();
    std::shared_ptr<OpenFactorySpawn> spawn = std::make_shared<OpenFactorySpawn>();
};

// ::testing::Test leaves TestBody pure virtual. The empty body makes the fixture constructible, so
// a table test can build a fresh world for each row.
struct Factory final : FactoryTest {
    void TestBody() override {}
};

// Level index 0 supplies the 60 s, the 2 places and the limit of 10. With nobody assigned yet, the
// timer holds a full cycle but does not run.
TEST_F(FactoryTest, ANewFactoryWaitsPausedWithAFullCycleItsCapacityAndCrew) {
    const Entity entity = Carriage(0);
    spawn->New(model, Template(), entity);
    items.world->Commit();
    EXPECT_TRUE(Paused(entity));
    EXPECT_FLOAT_EQ(TimerOf(entity).remainTime, 60);
    EXPECT_EQ(items.world->GetStash<WorkerPlacementComponent>().Get(entity).maxCount, 2);
    EXPECT_TRUE(items.world->GetStash<WaitingForAssignmentFlag>().Has(entity));
    EXPECT_EQ(items.world->GetStash<Items::ItemReceiver>().Get(entity).items.at(0).count, 10);
}

// 8 stored plus 3 produced would be 11, so only 2 are added and the cycle pauses at the limit of
// 10.
TEST_F(FactoryTest, ACycleAddsWhatFitsAndPausesWhenFullACollectionRestartsIt) {
    const Entity factory = Built(0, 2);  // productivity 1 + 2
    Store(factory, 8);
    Items::ItemStorage& storage = items.world->GetStash<Items::ItemStorage>().Get(factory);
    items.world->GetStash<TimerPausedFlag>().Remove(Aspect(factory).TimerEntity());
    EndCycle(factory);
    Frame();
    EXPECT_EQ(Stored(factory), 10);
    EXPECT_TRUE(Paused(factory));

    storage.RemoveItem("RES_WOOD", 10);
    // This frame component reports the collection. The timer starts over at 60 s, and the next
    // cycle adds its full 3 to the emptied storage; 3 is below 10, so this time it runs on.
    Put<WarehouseStoreFrame>(factory);
    Frame();
    EXPECT_FALSE(Paused(factory));
    EXPECT_FLOAT_EQ(TimerOf(factory).remainTime, 60);
    EndCycle(factory);
    Frame();
    EXPECT_EQ(Stored(factory), 3);
    EXPECT_FALSE(Paused(factory));
    EXPECT_FLOAT_EQ(TimerOf(factory).remainTime, 60);
}

// The 30 s already spent are dropped: a collection sets the remaining time back to 60 even though
// the storage was never full.
TEST_F(FactoryTest, ACollectionMidCycleRestartsTheCycleFromItsFullDuration) {
    const Entity factory = Built(0, 1);
    items.world->GetStash<TimerPausedFlag>().Remove(Aspect(factory).TimerEntity());
    TimerOf(factory).remainTime = 30;
    Put<WarehouseStoreFrame>(factory);
    Frame();
    EXPECT_FLOAT_EQ(TimerOf(factory).remainTime, 60);
    EXPECT_FALSE(Paused(factory));
}

// The time spent is 60 - 40 = 20 s. A 30 s cycle then has 10 s left; a 15 s cycle is shorter than
// the time spent, so it starts with its full 15 s instead of ending at once.
TEST(FactoryUpgradeTest, TheRunningCycleIsCarriedOverToTheNewDuration) {
    struct Case {
        const char* name;
        int toLevel;
        float remainAfter;
    };
    const Case cases[] = {
        {"to 30 s: the 20 s spent are kept", 1, 10},
        {"to 15 s: more spent than the new cycle, a full one", 2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Factory t;
        const Entity factory = t.Built(0, 1);
        t.items.world->GetStash<TimerPausedFlag>().Remove(t.Aspect(factory).TimerEntity());
        t.TimerOf(factory).remainTime = 40;  // 20 s into 60 s
        t.items.world->GetStash<BaseCarriageComponent>().Get(factory).currentLevelIndex = c.toLevel;
        t.Put<CarriageUpgradeFrame>(factory);
        t.Put<Buildings::BrokenObjectComponent>(factory, {100, 100});
        t.items.world->Update(0.02f);
        EXPECT_TRUE(t.Paused(factory));
        // Only the update phase has run so far, so both components are taken off by hand. Left on,
        // the next update would meet the upgrade a second time and the factory would still be
        // broken.
        t.items.world->GetStash<CarriageUpgradeFrame>().Remove(factory);
        t.items.world->GetStash<Buildings::BrokenObjectComponent>().Remove(factory);
        t.Put<Buildings::RepairCompleteFrame>(factory);
        t.items.world->Update(0.02f);
        EXPECT_FLOAT_EQ(t.TimerOf(factory).remainTime, c.remainAfter);
        EXPECT_FLOAT_EQ(t.TimerOf(factory).time, c.toLevel == 1 ? 30 : 15);
        EXPECT_FALSE(t.Paused(factory));
        t.items.world->LateUpdate(0.02f);
        t.items.world->CleanupUpdate(0.02f);
    }
}

TEST(FactoryRestoreTest, TheCyclesThatEndedWhileAwayAreAddedOnceTheWorkersAreAssigned) {
    struct Case {
        const char* name;
        int savedItems;
        int startedAgo;          // the production start; -1 for year 1, -2 for the Unix epoch
        int constructionEndedAgo;  // -1: no construction pending
        int levelIndex;
        int stored;
        float remainAfter;
    };
    // Whole cycles are credited and the rest stays on the timer. 250 s is 4 cycles and 10 s: 4 x 2
    // = 8 wood, 50 s remaining; with 4 saved, the sum of 12 is cut to 10. The last row makes
    // 33333333 cycles with 20 s over, so the storage is full and 40 s remain.
    const Case cases[] = {
        {"4 saved, started 250 s ago, 60 s cycles, productivity 2", 4, 250, -1, 0, 10, 50},
        {"the same with room for all", 0, 250, -1, 0, 8, 50},
        {"an upgrade that ended 70 s ago credits one cycle", 1, -1, 70, 1, 3, 50},
        {"a start of year 1 is no production", 4, -1, -1, 0, 4, 60},
        {"a start at the Unix epoch is no production", 4, -2, -1, 0, 4, 60},
        {"years away cannot overflow the sum", 4, 2000000000, -1, 0, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Factory t;
        FactoryState state("CARRIAGE_FACTORY", "FACTORY_1");
        state.levelIndex = c.levelIndex;
        state.items["RES_WOOD"] = c.savedItems;
        // Two start values mean that nothing was in production, so the saved items come back alone
        // with a full cycle. The epoch is not a lower bound, though: the last row's start lies
        // before it and still counts.
        state.productionStartTimeDate = c.startedAgo == -1   ? Kestrel::Json::MinUtcDateTime
                                        : c.startedAgo == -2 ? Kestrel::Json::ToUtcDateTime({})
                                                             : t.SecondsAgo(c.startedAgo);
        if (c.constructionEndedAgo >= 0) {
            state.isLocked = true;
            // 100 s of construction ended 70 s ago, so it began 170 s ago. This row has no
            // production start and counts from the end of construction: 70 s is one cycle of 2
            // wood plus 10 s, giving 1 + 2 = 3 and 50 s remaining.
            state.constructionStartTimeDate = t.SecondsAgo(100 + c.constructionEndedAgo);
        }
        // 60 s cycles at every level here.
        t.Template().levels[static_cast<std::size_t>(c.levelIndex)].duration = 60;
        const Entity factory = t.Carriage(c.levelIndex);
        // The duration has to be changed before this call, which sets up the timer from the
        // template.
        t.spawn->Restored(t.model, t.Template(), state, factory);
        t.Put<IsBuilt>(factory);
        t.AddWorker(factory, 1);  // productivity 1 + 1
        // While the waiting flag is set, even the saved items are held back: the yield of the gap
        // depends on workers who are not counted in yet.
        t.Frame();
        EXPECT_EQ(t.Stored(factory), 0) << "waits for the assignment";
        t.items.world->GetStash<WaitingForAssignmentFlag>().Remove(factory);
        t.items.world->Commit();
        t.Frame();
        EXPECT_EQ(t.Stored(factory), c.stored);
        EXPECT_NEAR(t.TimerOf(factory).remainTime, c.remainAfter, 0.05);
        EXPECT_EQ(t.Paused(factory), c.stored == 10) << "runs on unless full";
        EXPECT_FALSE(t.items.world->GetStash<RestoreProducedItemsRequest>().Has(factory));
    }
}

// There are three levels, so index 7 is read as index 2 with its 15 s cycle. Without workers the
// base of 1 needs ten cycles to fill the storage: the current one and nine more, 150 s.
TEST_F(FactoryTest, ARestoredLevelOutsideTheLevelsIsLoggedAndReadAsTheLast) {
    Kestrel::Testing::LogCapture log;
    FactoryState state("CARRIAGE_FACTORY", "FACTORY_1");
    state.levelIndex = 7;
    const Entity factory = Carriage(7);
    spawn->Restored(model, Template(), state, factory);
    items.world->Commit();
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "FACTORY_1"));
    EXPECT_FLOAT_EQ(TimerOf(factory).time, 15);
    EXPECT_FLOAT_EQ(Aspect(factory).TimeLeft(), 9 * 15 + 15);
}

TEST(FactoryFocusTest, TheCyclesOfTheGapAreCreditedAtOnceFromTheSavedStart) {
    struct Case {
        const char* name;
        bool otherRecordClass;
        int stored;
        float remainAfter;
    };
    // 40 s plus 130 s is 170 s since the saved start: two cycles of 2 wood, 50 s into the third,
    // 10 s remaining. The cycle the timer flagged as finished must not come on top, which would
    // make 6. In the second row only that flagged cycle counts, 2 wood, and -1 skips the timer
    // check.
    const Case cases[] = {
        {"lost 40 s in, back 130 s later", false, 4, 10},
        {"a record of another class under the id: the timers' catch-up stands", true, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        Factory t;
        const Entity factory = t.Built(0, 1);
        t.items.world->GetStash<TimerPausedFlag>().Remove(t.Aspect(factory).TimerEntity());
        if (c.otherRecordClass) {
            // The id matches but the record is no FactoryState, so there is no production start to
            // count from and an error naming the id is logged.
            t.states->home->carriages.push_back(std::make_shared<WarehouseState>());
            t.states->home->carriages.back()->uniqueId = "FACTORY_1";
        } else {
            auto state = std::make_shared<FactoryState>("CARRIAGE_FACTORY", "FACTORY_1");
            state->productionStartTimeDate = t.SecondsAgo(170);
            t.states->home->carriages.push_back(state);
        }
        // What the timers' plain catch-up left: the cycle ended once.
        t.TimerOf(factory).remainTime = -110;
        // 20 s were left and 130 s went by, hence -110. TimerRegainedFrame beside the finished
        // flag tells that the end came from a gap and not from normal running.
        t.Put<TimerFinishedFlag>(t.Aspect(factory).TimerEntity());
        t.Put<Ecs::Timers::TimerRegainedFrame>(t.Aspect(factory).TimerEntity());
        // The phases run one by one with no elapsed time, and the stock is read only after the
        // late phase, where the restore system belongs.
        t.items.world->Update(0.0f);
        t.items.world->Commit();
        t.items.world->LateUpdate(0.0f);
        EXPECT_EQ(t.Stored(factory), c.stored);
        if (c.remainAfter >= 0) {
            EXPECT_NEAR(t.TimerOf(factory).remainTime, c.remainAfter, 0.05);
            EXPECT_FALSE(t.Paused(factory));
        } else {
            EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "FACTORY_1"));
        }
        t.items.world->CleanupUpdate(0.0f);
    }
}

// Productivity 2 fills the 10 places in 5 cycles, 300 s. With 4 stored, 6 are missing, or 3
// cycles: two whole ones and the 20 s left of the current, 140 s. Progress is the part of the 300
// s already done, about 0.53.
TEST_F(FactoryTest, TheTimeQueriesCountTheWorkersAndNeverGiveNaN) {
    const Entity factory = Built(0, 1);  // productivity 2
    Store(factory, 4);
    TimerOf(factory).remainTime = 20;
    const FactoryAspect aspect = Aspect(factory);
    EXPECT_EQ(aspect.Productivity(), 2);
    EXPECT_FLOAT_EQ(aspect.GetMaxTime(0), 5 * 60);
    EXPECT_FLOAT_EQ(aspect.TimeLeft(), 2 * 60 + 20);
    EXPECT_FLOAT_EQ(aspect.Progress(), 1 - 140.0f / 300.0f);

    // The aspect is not fetched again, so it has to read template and workers live. At
    // productivity 0 both times are infinite, and progress must be a plain 0, because infinity
    // divided by infinity is NaN.
    Template().levels[0].resource.count = 0;
    items.world->GetStash<WorkerPlacementComponent>().Get(factory).workers.clear();
    EXPECT_EQ(aspect.Productivity(), 0);
    EXPECT_TRUE(std::isinf(aspect.TimeLeft()));
    EXPECT_TRUE(std::isinf(aspect.GetMaxTime(0)));
    EXPECT_EQ(aspect.Progress(), 0);
}

TEST(FactoryCollectTest, CanBeCollectedWhileSomeWarehouseHasRoomForTheItem) {
    struct Case {
        const char* name;
        std::vector<int> capacities;  // wood per warehouse
        int playerWood, incoming;
        int factoryWood;
        bool expected;
    };
    // The player's wood, plus what is flying in, is held against each warehouse's limit
    // separately, not against their sum: 20 wood finds no room with limits 20 and 15. 15 + 5
    // reaches 20 as well. 30 wood still fits under the limit of 40, and the factory's own stock
    // does not matter.
    const Case cases[] = {
        {"every warehouse at its limit, the factory full", {20, 15}, 20, 0, 10, false},
        {"the transfers flying in fill the room", {20}, 15, 5, 3, false},
        {"an empty factory, some room", {20, 40}, 30, 0, 0, true},
        {"no warehouse", {}, 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Factory t;
        World& world = *t.items.world;
        for (const int capacity : c.capacities) {
            const Entity warehouse = world.CreateEntity();
            world.GetStash<WarehouseComponent>().Set(warehouse, {});
            Items::ItemReceiver receiver;
            receiver.items.push_back({t.wood, capacity});
            world.GetStash<Items::ItemReceiver>().Set(warehouse, receiver);
        }
        const Entity player = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        world.GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        world.GetStash<Items::ItemStorage>().Get(player).AddItem({t.wood, c.playerWood});
        if (c.incoming > 0) {
            world.GetAspectFactory<Items::ItemStorageAspect>().Get(player).RegisterIncomingTransaction(
                {t.wood, c.incoming}, Items::ItemSourceType::Chest, std::nullopt);
        }
        const Entity factory = t.Built(0);
        t.Store(factory, c.factoryWood);
        world.Commit();
        EXPECT_EQ(t.Aspect(factory).CanBeCollected(), c.expected);
    }
}

// Until the assignment is done the storage is empty. Writing it out would replace the saved 4 wood
// with nothing, so a dirty factory whose restore is pending must leave both items and start in the
// record untouched.
TEST_F(FactoryTest, TheRecordKeepsItsSavedItemsWhileTheirRestoreIsPendingThenTakesTheStorage) {
    auto state = std::make_shared<FactoryState>("CARRIAGE_FACTORY", "FACTORY_1");
    state->items["RES_WOOD"] = 4;
    state->productionStartTimeDate = SecondsAgo(30);
    states->home->carriages.push_back(state);
    const Entity factory = Carriage(0);
    spawn->Restored(model, Template(), *state, factory);
    Put<IsBuilt>(factory);
    // Productivity 0 still counts as a worker: the saved start depends on whether anybody is
    // placed, not on how much they add.
    AddWorker(factory, 0);
    Put<Ecs::Database::IsDirtyFlag>(factory);
    Frame();
    EXPECT_EQ(state->items.at("RES_WOOD"), 4);
    const UtcDateTime start = state->productionStartTimeDate;
    EXPECT_EQ(start, SecondsAgo(30));

    // Now the restore can run. 30 s is less than one cycle, so the 4 saved items return with
    // nothing added, and the 30 s left on the timer lead back to a start 30 s ago.
    items.world->GetStash<WaitingForAssignmentFlag>().Remove(factory);
    items.world->Commit();
    Frame();  // restored and running: the record follows the storage and the timer
    EXPECT_EQ(state->items.at("RES_WOOD"), 4);
    EXPECT_NEAR(std::chrono::duration<double>(SecondsAgo(30) - state->productionStartTimeDate).count(), 0, 0.05);

    // The base of 1 remains without workers, yet the record takes the year 1 start, the value that
    // a later restore reads as no production.
    items.world->GetStash<WorkerPlacementComponent>().Get(factory).workers.clear();
    Put<Ecs::Database::IsDirtyFlag>(factory);
    Frame();
    EXPECT_EQ(state->productionStartTimeDate, Kestrel::Json::MinUtcDateTime) << "no worker: not producing";
}

}  // namespace
}  // namespace Cobbleton::Testing
