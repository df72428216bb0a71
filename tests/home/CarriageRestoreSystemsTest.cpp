/*
 * Checks how a train's carriages come back from saved records, how a finished and then opened
 * carriage is reported, and which line the view turns to. The restore tests put a request with
 * records on the locomotive, run one update and read the outcome from the slot entities: spawn
 * requests, stubs and coming-soon marks. The later steps of a carriage's life are started by
 * setting one-frame components by hand. Analytics and quest doubles record what the systems send
 * out, while the focus test uses the real line pool and runs in the late update instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageFocusSystem.h"
#include "home/carriages/CarriageLinePool.h"
#include "home/carriages/CarriageRestoreSystems.h"
#include "home/carriages/CarriageSystems.h"
#include "home/records/CarriageState.h"
#include "items/ItemsTestSupport.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "home/components/CarriageFocusRequest.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/home/CarriageScrollFocus.h"
#include "world/common/TransformComponent.h"
#include "support/QuietAnalyticEventsSender.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// Has an id and no levels: the view stays empty, because restoring only has to find a model by its
// id and put it in a spawn request.
class KindModel final : public Stages::CarriageDataModel {
public:
    explicit KindModel(const std::string& id) { SetName(id); }
    const std::vector<Level*>& Levels() override { return view; }
    std::vector<Level*> view;
};

class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendCarriageUpgrade(std::string id, int level) override { upgrades.emplace_back(std::move(id), level); }
    std::vector<std::pair<std::string, int>> upgrades;
};

class RecordingQuests final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> unlocked;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        // Events of other kinds also arrive here and are dropped, so the list holds carriage
        // unlocks alone.
        if (const auto* unlock = dynamic_cast<const Quest::CarriageUnlockEvent*>(&event)) {
            unlocked.push_back(unlock->CarriageId);
        }
    }
};

// Spawns bare lines without any transforms; the parent is ignored. The world is held by reference
// and must outlive the pool.
class LinePool final : public CarriageLineProvider::Pool {
public:
    explicit LinePool(World& world) : world(world) {}
    Entity Spawn(Kestrel::Engine::Transform*, int lineIndex) override {
        const Entity line = world.CreateEntity();
        CarriageLine component{{}, lineIndex};
        // Slots are pushed in index order, so a slot's position in carriageSlots equals its
        // carriageIndex. Slot() depends on that.
        for (int index = 0; index < 2; ++index) {
            const Entity slot = world.CreateEntity();
            world.GetStash<CarriageSlotComponent>().Set(slot, {lineIndex, index, {}, {}});
            component.carriageSlots.push_back(slot);
        }
        // Stored only after both slots are in the list, since the component is moved from here.
        world.GetStash<CarriageLine>().Set(line, std::move(component));
        return line;
    }
    World& world;
};

// The design: level 0 has the warehouse prebuilt at place 1 ("WH_1") and the workshop reserved at
// place 2; level 1 announces a carriage at place 4 and offers the workshop unreserved.
class CarriageRestoreSystemsTest : public ::testing::Test {
public:
    CarriageRestoreSystemsTest() {
        // Both models are registered under their ids; a record naming any other id finds no model.
        models->AddModel(warehouse);
        models->AddModel(workshop);
        World& world = *items.world;
        LocomotiveTemplate layout;
        layout.levels.push_back({{CarriageDataModelInfo(warehouse, nullptr, SlotInfo::FromPlace(1, true, "WH_1")),
                                  CarriageDataModelInfo(workshop, nullptr, SlotInfo::FromPlace(2))}});
        layout.levels.push_back({{CarriageDataModelInfo(nullptr, nullptr, SlotInfo::FromPlace(4)),
                                  CarriageDataModelInfo(workshop, nullptr)}});
        const Entity layoutEntity = world.CreateEntity();
        world.GetStash<LocomotiveTemplate>().Set(layoutEntity, layout);
        world.GetStash<CarriageTemplate>().Set(layoutEntity, {});
        world.GetStash<LocomotiveComponent>().Set(locomotive, {});
        // The locomotive stands at level 0, so what the layout lists under level 1 is still ahead
        // of it.
        world.GetStash<BaseCarriageComponent>().Set(locomotive, {layoutEntity, 0});
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<CarriageRestoreSystem>(pool, models, analytics))
                                      .Update(std::make_shared<CarriageRepairSystem>())
                                      .Update(std::make_shared<CarriageUnlockSystem>(quests))
                                      .Update(std::make_shared<CarriageFillSlotSystem>())
                                      .Build());
        items.Frame();
    }
    // Pops the group while items, and with it the world the systems work on, still exists; members
    // are destroyed only after this body.
    ~CarriageRestoreSystemsTest() override { items.cobble->PopSystems(); }

    std::shared_ptr<CarriageState> Record(std::string model, std::string uniqueId, int line, int index) {
        auto record = std::make_shared<CarriageState>("kind", std::move(model), std::move(uniqueId));
        record->lineIndex = line;
        record->carriageIndex = index;
        return record;
    }
    // Runs one whole restore: the first commit makes the request visible to the update, the second
    // applies what the systems changed. The request is gone afterwards, so each call is a restore
    // of its own.
    void Restore(std::vector<std::shared_ptr<CarriageState>> states) {
        items.world->GetStash<CarriageStateRestoreRequest>().Set(locomotive, {std::move(states), {}});
        items.world->Commit();
        items.world->Update(0.1f);
        items.world->Commit();
    }
    // The locomotive starts without lines, so asking for one may spawn it from the pool. The index
    // is not checked and has to be 0 or 1.
    Entity Slot(int line, int index) {
        return items.world->GetAspectFactory<LocomotiveAspect>()
            .Get(locomotive)
            .GetCarriageLine(*pool, line)
            .carriageSlots[static_cast<std::size_t>(index)];
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }
    // Null when the slot has no spawn request, which lets a test tell "not requested" from a wrong
    // request.
    const CarriageSpawnRequest* Spawn(Entity slot) { return items.world->GetStash<CarriageSpawnRequest>().TryGet(slot); }

    ItemWorld items;
    std::shared_ptr<KindModel> warehouse = std::make_shared<KindModel>("CARRIAGE_WAREHOUSE");
    std::shared_ptr<KindModel> workshop = std::make_shared<KindModel>("CARRIAGE_WORKSHOP");
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingQuests> quests = std::make_shared<RecordingQuests>();
    std::shared_ptr<LinePool> pool = std::make_shared<LinePool>(*items.world);
    Entity locomotive = items.world->CreateEntity();
};

TEST_F(CarriageRestoreSystemsTest, AnEmptySaveRequestsThePrebuiltCarriageAndShowsStubAndComingSoon) {
    Restore({});
    const Entity prebuilt = Slot(0, 0);
    ASSERT_NE(Spawn(prebuilt), nullptr);
    EXPECT_EQ(Spawn(prebuilt)->model, warehouse);
    EXPECT_TRUE(Spawn(prebuilt)->isPrebuilt);
    EXPECT_EQ(items.world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Get(prebuilt).id, "WH_1") << "the design's id";
    // The level is reported counting from 1: a new prebuilt carriage is sent as level 1.
    EXPECT_EQ(analytics->upgrades, (std::vector<std::pair<std::string, int>>{{"CARRIAGE_WAREHOUSE", 1}}));
    EXPECT_TRUE(Has<StubCarriageSpawnFrame>(Slot(0, 1)));
    EXPECT_FALSE(Has<ComingSoonCarriage>(Slot(0, 1))) << "place 2 is a stub";
    EXPECT_TRUE(Has<ComingSoonCarriage>(Slot(1, 1)));
    EXPECT_TRUE(Has<StubCarriageSpawnFrame>(Slot(1, 1)));
    EXPECT_FALSE(Has<CarriageStateRestoreRequest>(locomotive));
}

// A fresh train per case.
struct Train final : CarriageRestoreSystemsTest {
    void TestBody() override {}
};

TEST(CarriageRestoreTest, SavedCarriagesGoBackToTheirSlotsAndUnusableRecordsAreSkipped) {
    struct Case {
        const char* name;
        std::string model, uniqueId;
        int line, index;
        bool restored, stubAtPlace2, prebuiltRequested;
        const char* log;
    };
    const Case cases[] = {
        {"the workshop in its reserved place suppresses the stub", "CARRIAGE_WORKSHOP", "W", 0, 1, true, false, true,
         nullptr},
        {"another model there does not", "CARRIAGE_WAREHOUSE", "X", 0, 1, true, true, true, nullptr},
        {"the prebuilt carriage's record: no second request", "CARRIAGE_WAREHOUSE", "WH_1", 0, 0, true, true, false,
         nullptr},
        {"a model no data model holds", "CARRIAGE_GONE", "G", 1, 0, false, true, true, "нет модели CARRIAGE_GONE"},
        {"a line beyond the train", "CARRIAGE_WORKSHOP", "FAR", 9, 0, false, true, true, "Вагон FAR вне поезда"},
        {"a negative line", "CARRIAGE_WORKSHOP", "NEG", -1, 0, false, true, true, "Вагон NEG вне поезда"},
        {"a third place in a line", "CARRIAGE_WORKSHOP", "THIRD", 1, 2, false, true, true, "Вагон THIRD вне поезда"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new train for each row, so requests, stubs and analytics of one row cannot show up in
        // the next.
        Train train;
        CarriageRestoreSystemsTest* fresh = &train;
        Kestrel::Testing::LogCapture log;
        const auto record = fresh->Record(c.model, c.uniqueId, c.line, c.index);
        fresh->Restore({record});
        if (c.restored) {
            const CarriageSpawnRequest* spawn = fresh->Spawn(fresh->Slot(c.line, c.index));
            ASSERT_NE(spawn, nullptr);
            // The request carries the same record object, not a copy, so the spawn can read level,
            // lock and time from it.
            EXPECT_EQ(spawn->state, record);
            EXPECT_FALSE(spawn->isPrebuilt);
        }
        EXPECT_EQ(fresh->Has<StubCarriageSpawnFrame>(fresh->Slot(0, 1)), c.stubAtPlace2);
        // Only a new prebuilt carriage is reported. In the first row the workshop is restored too,
        // yet the count is 1, not 2.
        EXPECT_EQ(fresh->analytics->upgrades.size(), c.prebuiltRequested ? 1u : 0u);
        if (c.prebuiltRequested && !(c.restored && c.line == 0 && c.index == 0)) {
            ASSERT_NE(fresh->Spawn(fresh->Slot(0, 0)), nullptr);
            EXPECT_TRUE(fresh->Spawn(fresh->Slot(0, 0))->isPrebuilt) << "the rest of the train restores";
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, c.log));
        } else {
            // A usable record restores without a single log entry of any type.
            EXPECT_TRUE(log.Entries().empty());
        }
    }
}

TEST_F(CarriageRestoreSystemsTest, AnEndedConstructionWaitsLockedAndItsUnlockReachesTheQuests) {
    // The slot is made to look like a carriage whose construction has just ended: template, model
    // id, unique id, lock and completion frame. The locomotive gets the completion frame too, but
    // it has no slot component.
    const Entity slot = Slot(0, 1);
    const Entity templateEntity = items.world->CreateEntity();
    items.world->GetStash<CarriageTemplate>().Set(templateEntity, {});
    items.world->GetStash<BaseCarriageComponent>().Set(slot, {templateEntity, 0});
    items.world->GetStash<Stages::WorldObjectComponent>().Set(slot, {"CARRIAGE_WORKSHOP", "W"});
    items.world->GetStash<Ecs::Actions::IsLocked>().Set(slot, {});
    items.world->GetStash<Buildings::RepairCompleteFrame>().Set(slot, {});
    items.world->GetStash<Buildings::RepairCompleteFrame>().Set(locomotive, {});
    items.world->Commit();
    items.world->Update(0.1f);
    items.world->Commit();
    EXPECT_TRUE(Has<IsBuilt>(slot));
    EXPECT_TRUE(Has<Ecs::Actions::IsLocked>(slot)) << "it waits to be opened";
    EXPECT_TRUE(Has<Ecs::Database::IsDirtyFlag>(slot));
    EXPECT_FALSE(Has<IsBuilt>(locomotive)) << "the locomotive's own construction is not a slot's";

    // The frame and the dirty flag are taken off by hand, as this test runs no cleanup. If they
    // stayed, the dirty flag checked at the end could come from the construction instead of the
    // unlock.
    items.world->GetStash<Buildings::RepairCompleteFrame>().Remove(slot);
    items.world->GetStash<Ecs::Database::IsDirtyFlag>().Remove(slot);
    items.world->GetStash<Ecs::Actions::IsLocked>().Remove(slot);
    // Opening is both steps: the lock goes and the unlock frame appears for one update.
    items.world->GetStash<Ecs::Actions::ObjectUnlockedFrame>().Set(slot, {});
    items.world->Commit();
    items.world->Update(0.1f);
    // Quests receive the model id from the world object component, not the unique id "W".
    EXPECT_EQ(quests->unlocked, std::vector<std::string>{"CARRIAGE_WORKSHOP"});
    EXPECT_TRUE(Has<Ecs::Database::IsDirtyFlag>(slot)) << "its record is written unlocked";
}

TEST(CarriageFocusTest, TheViewTurnsToTheLineOfAStartedEndedOrRequestedCarriageButNotForTheLocomotive) {
    // Declared before the world, so the engine objects made below are destroyed with the harness
    // after the world is gone.
    Kestrel::Testing::EngineHarness engine;
    ItemWorld items;
    auto focus = std::make_shared<Ui::CarriageScrollFocus>();
    auto pool = std::make_shared<CarriageLinePool>(items.cobble);
    items.cobble->PushSystems(
        GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<CarriageFocusSystem>(focus)).Build());
    items.Frame();
    World& world = *items.world;
    auto& container = Kestrel::Engine::GameObject::Create("Lines");
    const Entity locomotive = world.CreateEntity();
    LocomotiveComponent component;
    component.carriageLineContainer = &container.GetTransform();
    // The position in carriageLines is the line index, so the lines are spawned in order, 0 and
    // then 1.
    component.carriageLines = {pool->Spawn(&container.GetTransform(), 0), pool->Spawn(&container.GetTransform(), 1)};
    world.GetStash<LocomotiveComponent>().Set(locomotive, component);
    const auto& line1 = world.GetStash<CarriageLine>().Get(component.carriageLines[1]);
    ASSERT_EQ(line1.carriageSlots.size(), 2u);
    Kestrel::Engine::Transform* line1Transform =
        world.GetStash<Ecs::Common::TransformComponent>().Get(component.carriageLines[1]).Transform();
    ASSERT_NE(line1Transform, nullptr);
    EXPECT_EQ(line1Transform->GetGameObject().Name(), "CarriageLine 1");
    EXPECT_EQ(line1Transform->Parent(), &container.GetTransform());
    // The second slot of the second line: a system that centred on the slot or on the first line
    // would give another transform than line1Transform.
    const Entity slot = line1.carriageSlots[1];
    EXPECT_EQ(world.GetStash<CarriageSlotComponent>().Get(slot).visualHolder->Parent(), line1Transform);

    struct Case {
        const char* name;
        bool onLocomotive;
        int frame;  // 0 start, 1 complete, 2 request
        bool centred;
    };
    const Case cases[] = {
        {"a construction started", false, 0, true},
        {"a construction ended", false, 1, true},
        {"the show-me routing asked", false, 2, true},
        {"the locomotive's own construction", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity target = c.onLocomotive ? locomotive : slot;
        // All rows share one focus object whose count keeps growing, so each row compares the
        // difference: 1 for a turn, 0 for none.
        const int before = focus->CentredCount();
        if (c.frame == 0) {
            world.GetStash<Buildings::RepairStartFrame>().Set(target, {});
        } else if (c.frame == 1) {
            world.GetStash<Buildings::RepairCompleteFrame>().Set(target, {});
        } else {
            world.GetStash<CarriageFocusRequest>().Set(target, {});
        }
        world.Commit();
        // The focus system sits in the late phase; a plain Update would not run it.
        world.LateUpdate(0.1f);
        world.Commit();
        EXPECT_EQ(focus->CentredCount() - before, c.centred ? 1 : 0);
        if (c.centred) {
            EXPECT_EQ(focus->CentredOn().Get(), line1Transform) << "the line, not the slot";
        }
        // The system has to take the request off itself, or the view would turn again every frame.
        // The two repair frames belong to others, so the test removes them below before the next
        // row reuses the entity.
        EXPECT_FALSE(world.GetStash<CarriageFocusRequest>().Has(target));
        world.GetStash<Buildings::RepairStartFrame>().Remove(target);
        world.GetStash<Buildings::RepairCompleteFrame>().Remove(target);
        world.Commit();
    }
    items.cobble->PopSystems();
}

}  // namespace
}  // namespace Cobbleton::Testing
