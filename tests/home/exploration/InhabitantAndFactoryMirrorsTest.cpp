/*
 * Runs the inhabitant and factory mirror systems on a small in-memory world and checks who gets
 * which work place and how long a factory's countdown is. A rig pushes the systems as one group,
 * and its helpers put places, inhabitants and factories into the world as entities. Nobody is
 * assigned until the loaded marker exists, so the tests set the scene first, then call
 * MirrorsLoaded and run a frame. Assignment runs before the factory process system in that frame,
 * so the countdown can use the workers just placed. The clock is set once, which keeps start times
 * given as seconds ago exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageUtility.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/exploration/FactoryMirrorSystems.h"
#include "home/exploration/HomeExplorationTestSupport.h"
#include "home/exploration/InhabitantMirrorSystems.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "home/inhabitants/InhabitantHomeSystems.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemDataModels.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Kestrel::Json::UtcDateTime;

// The id becomes the model's name, which is what a saved record is matched by: INH_HOME_1 is found
// and INH_GONE is not. The single level makes an inhabitant add 1 item to a factory cycle.
std::shared_ptr<InhabitantHomeDataModel> InhabitantModel(const std::string& id) {
    auto model = std::make_shared<InhabitantHomeDataModel>();
    model->SetName(id);
    model->levels.push_back({"", 1, 1, {}});
    return model;
}

// Members are built in declaration order before the constructor body pushes the systems that share
// them. loader must stay below items, database and assets, because its initializer reads all
// three.
class MirrorWorldRig {
public:
    MirrorWorldRig() {
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
        models->AddModel(InhabitantModel("INH_HOME_1"));
        woodModel->SetName("RES_WOOD");
        // The order counts within a frame: loading, spawning, assignment, then the factory process
        // system, which needs the workers. TimerSystem comes first, so a timer set later in the
        // frame is not ticked until the next one, and a test can read its full length right after
        // the frame that made it.
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                                      .Update(std::make_shared<InhabitantLoadingMirrorSystem>(states, models, loader,
                                                                                              Kestrel::CancellationToken{}))
                                      .Update(std::make_shared<InhabitantSpawnMirrorSystem>(registry))
                                      .Update(std::make_shared<CarriageFactoryProgressSystem>())
                                      .Update(std::make_shared<InhabitantAssignmentMirrorSystem>())
                                      .Update(std::make_shared<CarriageFactoryProcessSystem>())
                                      .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                      .Build());
    }
    // The systems are popped while the objects they share still exist, since members are destroyed
    // only after this body.
    ~MirrorWorldRig() { items.cobble->PopSystems(); }

    void Frame(float dt = 0.5f) { RunFrame(*items.world, dt); }
    // The cast from double seconds to the tick type drops whatever is finer than one tick.
    UtcDateTime Ago(double seconds) const {
        return CarriageUtility::Now() -
               std::chrono::duration_cast<Kestrel::Json::DateTimeTicks>(std::chrono::duration<double>(seconds));
    }
    // The train's mirrors have loaded in this frame.
    void MirrorsLoaded() {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        // Flag and frame marker go on one entity. Just the marker is registered here for one-frame
        // cleanup, so the flag stays and an inhabitant who arrives later can still be assigned.
        world.GetStash<MirrorWorldLoadedFlag>().Set(entity, {});
        world.GetStash<MirrorWorldLoadedFrame>().Set(entity, {});
        Ecs::Extensions::RegisterOneFrameFilter<MirrorWorldLoadedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
        world.Commit();
    }
    // levelIndex and building together pick the case: 0 with building is a first construction,
    // which gets no workers, and 1 with building is an upgrade, which keeps its place. Without
    // building the entity has no BrokenObjectComponent.
    Entity Place(int maxCount, InhabitantRole role, int levelIndex = 1, bool building = false) {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<WorkerPlacementComponent>().Set(entity, WorkerPlacementComponent::Create(maxCount, role));
        world.GetStash<CarriageLevelComponent>().Set(entity, CarriageLevelComponent{levelIndex, false, std::nullopt, 0, false});
        if (building) {
            world.GetStash<Buildings::BrokenObjectComponent>().Set(entity, {30, 0});
        }
        world.Commit();
        return entity;
    }
    // An inhabitant mirror of the given level (0-based) whose level makes `productivity`.
    Entity Inhabitant(const std::string& uniqueId, int levelIndex, InhabitantRole role = InhabitantRole::Any,
                      int productivity = 1) {
        World& world = *items.world;
        InhabitantHomeTemplate data;
        data.id = "INH_HOME_X";
        data.role = role;
        // The list is made just long enough for levelIndex to be its last entry: index 4 gives
        // five levels, and only the last one gets the productivity. The template lives on an
        // entity of its own, which the inhabitant's component refers to.
        data.levels.resize(static_cast<std::size_t>(levelIndex) + 1);
        data.levels.back().productivity = productivity;
        const Entity templateEntity = world.CreateEntity();
        world.GetStash<InhabitantHomeTemplate>().Set(templateEntity, data);
        const Entity entity = world.CreateEntity();
        world.GetStash<InhabitantHomeComponent>().Set(entity, {uniqueId, levelIndex, templateEntity});
        world.Commit();
        return entity;
    }
    // Lists the ids in the order of the place's worker list, so a comparison checks the order of
    // assignment too.
    std::vector<std::string> Workers(Entity place) {
        std::vector<std::string> ids;
        for (const Entity worker : items.world->GetStash<WorkerPlacementComponent>().Get(place).workers) {
            ids.push_back(items.world->GetStash<InhabitantHomeComponent>().Get(worker).uniqueId);
        }
        return ids;
    }
    // A factory mirror producing 1 wood a cycle of 60 s into a storage of `capacity`.
    Entity Factory(int capacity, int stored, double productionAgo, int crew = 2) {
        World& world = *items.world;
        // A running number gives each factory its own unique id: F1, F2 and so on. The state is
        // held by shared pointer, so StateOf returns the same object the component uses, and a
        // test can still change it after the factory is placed.
        auto state = std::make_shared<FactoryState>("CARRIAGE_FACTORY", "F" + std::to_string(++factories));
        state->productionStartTimeDate = Ago(productionAgo);
        // An empty storage gets no RES_WOOD entry at all, not an entry of 0.
        if (stored > 0) {
            state->items["RES_WOOD"] = stored;
        }
        Stages::FactoryDataModel::FactoryLevel level;
        level.resource.itemData = App::ModelLink<Items::ItemDataModel>(woodModel);
        // This is the base output of a cycle; the workers' productivity is added on top. One
        // worker of productivity 2 gives 1 + 2 = 3 wood every 60 s.
        level.resource.count = 1;
        level.duration = 60;
        level.capacity = capacity;
        level.crew = crew;
        level.constructionTime = 600;
        const Entity entity = world.CreateEntity();
        world.GetStash<CarriageFactoryComponent>().Set(entity, CarriageFactoryComponent{state, level});
        // The number of places equals the level's crew, so a crew of 1 keeps two workers from
        // sharing a factory.
        world.GetStash<WorkerPlacementComponent>().Set(entity, WorkerPlacementComponent::Create(crew, InhabitantRole::Any));
        world.GetStash<CarriageLevelComponent>().Set(entity, {});
        world.Commit();
        return entity;
    }
    FactoryState& StateOf(Entity factory) { return *items.world->GetStash<CarriageFactoryComponent>().Get(factory).state; }
    // Returns null when no countdown was predicted, which some tests expect as the result, so
    // check it before reading the timer.
    const Ecs::Timers::Timer* TimerOf(Entity entity) { return items.world->GetStash<Ecs::Timers::Timer>().TryGet(entity); }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }

    // Declared first and therefore destroyed last, after the world and the shared objects below.
    Kestrel::Testing::FrameHarness harness;
    ItemWorld items;
    std::shared_ptr<Items::ItemDataModel> woodModel = std::make_shared<Items::ItemDataModel>();
    std::shared_ptr<HomeStateStore> states = std::make_shared<HomeStateStore>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<NullAssetLoader> assets = std::make_shared<NullAssetLoader>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<InhabitantHomeTemplateLoader> loader = std::make_shared<InhabitantHomeTemplateLoader>(
        std::make_shared<Stages::CountedItemLoader>(
            std::make_shared<Items::ItemTemplateLoader>(items.cobble, database, assets, Items::ItemTemplateLoader::Delegates{})),
        items.cobble, database, assets);
    int factories = 0;
};

// The digit in A2, B5 and C5 is the level counted from 1. B5 and C5 share the highest level and
// take the two Any places in turn. A2 is then left without work, since the food place refuses its
// role and the building place takes nobody.
TEST(InhabitantMirrorsTest, TheMostExperiencedTakeThePlacesRoundThePlacesAndRolesMustMatch) {
    MirrorWorldRig rig;
    const Entity first = rig.Place(1, InhabitantRole::Any);
    const Entity second = rig.Place(1, InhabitantRole::Any);
    // There is room for two here but only one Food inhabitant, so one place stays free even though
    // A2 has no work.
    const Entity food = rig.Place(2, InhabitantRole::Food);
    const Entity building = rig.Place(2, InhabitantRole::Any, 0, true);
    const Entity upgrading = rig.Place(1, InhabitantRole::Bolt, 1, true);
    rig.Inhabitant("A2", 1);
    rig.Inhabitant("B5", 4);
    rig.Inhabitant("C5", 4);
    rig.Inhabitant("BOLT", 0, InhabitantRole::Bolt);
    rig.Inhabitant("COOK", 0, InhabitantRole::Food);
    rig.Frame();
    EXPECT_TRUE(rig.Workers(first).empty()) << "nothing before the mirrors have loaded";
    rig.MirrorsLoaded();
    rig.Frame();
    EXPECT_EQ(rig.Workers(first), std::vector<std::string>{"B5"});
    EXPECT_EQ(rig.Workers(second), std::vector<std::string>{"C5"});
    EXPECT_EQ(rig.Workers(food), std::vector<std::string>{"COOK"}) << "a Food place takes only Food";
    EXPECT_TRUE(rig.Workers(building).empty()) << "a first construction gets no workers";
    EXPECT_EQ(rig.Workers(upgrading), std::vector<std::string>{"BOLT"}) << "an upgrade keeps its place";
}

TEST(InhabitantMirrorsTest, SavedAndRescuedInhabitantsGetMirrorsAndAnUnknownModelIsDropped) {
    // Capturing starts before the rig is built, so an error logged in any frame of this test is
    // kept.
    Kestrel::Testing::LogCapture log;
    MirrorWorldRig rig;
    // The records go in before the first frame, so loading finds them there. The one without a
    // model must be reported and dropped without holding back U1.
    rig.states->FetchHomeState()->inhabitants = {std::make_shared<InhabitantHomeState>("INH_HOME_1", "U1"),
                                                 std::make_shared<InhabitantHomeState>("INH_GONE", "U2")};
    const Entity factory = rig.Factory(10, 0, 20);
    rig.Frame();
    rig.Frame();
    EXPECT_TRUE(rig.items.world->Filter().With<Stages::IsLoadingFlag>().Build().IsEmpty())
        << "the unknown model's loading entity is removed, so the stage activates";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "U2"));
    rig.MirrorsLoaded();
    rig.Frame();
    EXPECT_EQ(rig.Workers(factory), std::vector<std::string>{"U1"});
    ASSERT_NE(rig.TimerOf(factory), nullptr);
    // Each cycle makes 1 + 1: 10 items take 5 cycles, the first ending in 40 s.
    EXPECT_FLOAT_EQ(rig.TimerOf(factory)->remainTime, 4 * 60 + 40);

    // A rescue in the stage: the home's adding system announces the new record.
    auto rescued = std::make_shared<InhabitantHomeState>("INH_HOME_1", "U3");
    // The request sits on a new entity of its own. The frames after it leave time for the record
    // to be loaded, get its mirror and be assigned.
    rig.items.world->GetStash<InhabitantHomeAddedRequest>().Set(rig.items.world->CreateEntity(), {rescued});
    rig.items.world->Commit();
    for (int i = 0; i < 3; ++i) {
        rig.Frame();
    }
    EXPECT_EQ(rig.Workers(factory), (std::vector<std::string>{"U1", "U3"})) << "re-assigned";
    ASSERT_NE(rig.TimerOf(factory), nullptr);
    // A cycle now makes 1 + 1 + 1 = 3, so 10 items take 4 cycles, as 3 cycles would give only 9:
    // 40 s left of the running cycle plus 3 * 60.
    EXPECT_FLOAT_EQ(rig.TimerOf(factory)->time, 3 * 60 + 40) << "re-predicted with two workers";
}

// The missing items are divided by the output of a cycle and rounded up; the countdown is the rest
// of the running cycle plus 60 s for each further one. First row: 10 - 4 = 6 missing, 3 per cycle,
// so 2 cycles and 40 + 60 = 100.
TEST(FactoryMirrorTest, TheCountdownEndsWhenTheStorageWillBeFull) {
    struct Case {
        const char* name;
        int capacity;
        int stored;
        double productionAgo;
        int productivity;  // 0: no worker
        double lockedConstructionAgo;  // < 0: not locked
        float countdown;  // < 0: none
    };
    // Second row: 5 missing at 3 per cycle still take 2 cycles. Third row: 130 s hold 2 finished
    // cycles, worth 6 items; the 4 missing need 2 more, and 10 s of the running one are over, so
    // 50 + 60. Locked row: 100 - 70 = 30 s of the cycle had passed when construction started, so
    // 30 + 60.
    const Case cases[] = {
        {"capacity 10, 2 workers, base 1, 4 stored, 20 s into a 60 s cycle", 10, 4, 20, 2, -1, 100},
        {"a partial last cycle still waits for it (rounded up)", 10, 5, 20, 2, -1, 100},
        {"finished cycles while away count", 10, 0, 130, 2, -1, 60 + 50},
        {"full already: at once", 10, 12, 20, 2, -1, 0},
        {"no worker: not predicted", 10, 4, 20, 0, -1, -1},
        {"locked: only the cycle part before the construction started", 10, 4, 100, 2, 70, 60 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorWorldRig rig;
        const Entity factory = rig.Factory(c.capacity, c.stored, c.productionAgo);
        // The lock must be in place before the frame that predicts the countdown. A value of 0
        // would still count as locked, since only negative ones mean no lock.
        if (c.lockedConstructionAgo >= 0) {
            rig.StateOf(factory).isLocked = true;
            rig.StateOf(factory).constructionStartTimeDate = rig.Ago(c.lockedConstructionAgo);
        }
        if (c.productivity > 0) {
            rig.Inhabitant("W1", 0, InhabitantRole::Any, c.productivity);
        }
        rig.MirrorsLoaded();
        rig.Frame();
        if (c.countdown < 0) {
            EXPECT_EQ(rig.TimerOf(factory), nullptr);
            continue;
        }
        ASSERT_NE(rig.TimerOf(factory), nullptr);
        EXPECT_NEAR(rig.TimerOf(factory)->time, c.countdown, 0.01f);
        if (c.countdown == 0) {
            // A full storage still gets a timer, of length 0. TimerSystem had already run in the
            // frame that made it, so the flag cannot be there yet.
            EXPECT_FALSE(rig.Has<CarriageFactoryFullStorageFlag>(factory));
            rig.Frame();
            rig.Frame();
            EXPECT_TRUE(rig.Has<CarriageFactoryFullStorageFlag>(factory)) << "in the next frames";
        }
    }
}

// LAZY has the higher level and takes the first factory; with a crew of 1, W1 has to go to the
// second. A worker of productivity 0 leads to no timer, just like no worker, and the next factory
// must still be predicted: 6 missing at 1 + 2 per cycle gives 40 + 60 = 100.
TEST(FactoryMirrorTest, AFactoryWithoutAProductiveWorkerDoesNotStopTheNextOne) {
    MirrorWorldRig rig;
    const Entity idle = rig.Factory(10, 4, 20, 1);
    const Entity busy = rig.Factory(10, 4, 20, 1);
    rig.Inhabitant("LAZY", 1, InhabitantRole::Any, 0);
    rig.Inhabitant("W1", 0, InhabitantRole::Any, 2);
    rig.MirrorsLoaded();
    rig.Frame();
    ASSERT_EQ(rig.Workers(idle), std::vector<std::string>{"LAZY"});
    EXPECT_EQ(rig.TimerOf(idle), nullptr);
    ASSERT_NE(rig.TimerOf(busy), nullptr);
    EXPECT_FLOAT_EQ(rig.TimerOf(busy)->time, 100);
}

}  // namespace
}  // namespace Cobbleton::Testing
