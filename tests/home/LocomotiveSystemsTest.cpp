/*
 * Runs the locomotive's spawn, restore, upgrade and serialization systems together and checks what
 * they leave on the entity and in the saved home state. A scene locomotive becomes a full one
 * during Update, where a saved record is also turned back into a level, a lock and a running
 * timer. Upgrade requests are served in Update too, while the record is written in EndFrame. Time
 * comes from a manual clock, so dates and remaining seconds can be compared exactly. Checks on
 * one-frame components therefore sit between Update and EndFrame, and checks on the written record
 * follow EndFrame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/locomotive/LocomotiveSystems.h"
#include "home/records/CarriageState.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Buildings::BrokenObjectComponent;
using Buildings::RepairCompleteFrame;
using Buildings::RepairRequest;
using Ecs::Actions::IsLocked;
using Kestrel::Json::UtcDateTime;

// Only the home state is asked for.
class HomeStates final : public Stages::IStageStateRepository {
public:
    // Throwing turns an unexpected call into a visible failure, where a default return value could
    // let it pass unnoticed.
    bool HasStageState(const std::string&) override { throw std::logic_error("unused"); }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        throw std::logic_error("unused");
    }
    // Reports an existing state even on a first start. What marks a first start in these tests is
    // an empty locomotiveState inside it.
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = false;
        return home;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return home; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { throw std::logic_error("unused"); }
    void SetStageState(std::shared_ptr<Stages::StageState>) override { throw std::logic_error("unused"); }
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        throw std::logic_error("unused");
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override {
        throw std::logic_error("unused");
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {
        throw std::logic_error("unused");
    }
    void Save(const std::string&) override { throw std::logic_error("unused"); }

    // Both fetch overloads hand out this same object, so tests can plant a record here before a
    // spawn and read here what the systems wrote.
    std::shared_ptr<Stages::HomeStageState> home = std::make_shared<Stages::HomeStageState>();
};

// A locomotive of three levels (construction 0, 100 and 300 s; the upgrades cost 5 and 8 wood) on
// a manual clock, with the four systems in their phases.
class LocomotiveSystemsTest : public ::testing::Test {
protected:
    LocomotiveSystemsTest() {
        // A fixed starting instant keeps the tests independent of the time they run at. The clock
        // moves only where a test sets it.
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}});
        model->SetName("LOCOMOTIVE");
        World& world = *items.world;
        // Created under the same string as the model's name. The spawn test expects the locomotive
        // to refer to this very entity.
        templateEntity = database->Create(world, "LOCOMOTIVE");
        CarriageTemplate levels;
        levels.levels.resize(3);
        // Price and construction time sit on the level being reached, not on the one being left:
        // going from 0 to 1 costs 5 wood and takes 100 seconds.
        levels.levels[1] = {{{wood, 5}}, 100, nullptr, {}, 0};
        levels.levels[2] = {{{wood, 8}}, 300, nullptr, {}, 0};
        world.GetStash<CarriageTemplate>().Set(templateEntity, levels);
        LocomotiveTemplate layout;
        layout.levels.resize(3);
        world.GetStash<LocomotiveTemplate>().Set(templateEntity, layout);

        auto assets = std::make_shared<NullAssetLoader>();
        auto counted = std::make_shared<Stages::CountedItemLoader>(
            std::make_shared<Items::ItemTemplateLoader>(items.cobble, database, assets, Items::ItemTemplateLoader::Delegates{}));
        auto carriages = std::make_shared<CarriageTemplateLoader>(counted, items.cobble, database, assets,
                                                                  CarriageTemplateLoader::Delegates{});
        // The order of the update systems matters. Restore follows spawn, so a restore request set
        // by the spawn is consumed in the same update. Serialization is in the late phase and sees
        // the outcome of all three.
        items.cobble->PushSystems(
            GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Initializer(std::make_shared<Items::ItemStorageDisposeSystem>())
                .Update(std::make_shared<LocomotiveSpawnSystem>(states, counted, carriages, assets, database,
                                                                items.cobble, Kestrel::CancellationToken{}))
                .Update(std::make_shared<LocomotiveRestoreSystem>())
                .Update(std::make_shared<LocomotiveUpgradeSystem>())
                .Late(std::make_shared<LocomotiveSerializationSystem>(states))
                .Build());
        items.Frame();
    }
    // Takes back the group pushed in the constructor. The destructor body runs before the members
    // are destroyed, so the world and the states still exist here.
    ~LocomotiveSystemsTest() override { items.cobble->PopSystems(); }

    UtcDateTime Now() const { return Kestrel::Json::ToUtcDateTime(harness.clock->UtcNow()); }
    UtcDateTime SecondsAgo(double seconds) const {
        // Casting from a floating-point duration keeps fractions such as 299.5 seconds. A negative
        // argument gives a date ahead of the clock.
        return Now() - std::chrono::duration_cast<Kestrel::Json::DateTimeTicks>(std::chrono::duration<double>(seconds));
    }
    // The scene's locomotive, spawned over the next update.
    Entity SceneLocomotive(std::shared_ptr<Stages::LocomotiveDataModel> of) {
        const Entity entity = items.world->CreateEntity();
        Locomotive scene;
        // May be null, which is how the failed template case is produced.
        scene.model = std::move(of);
        items.world->GetStash<Locomotive>().Set(entity, scene);
        items.world->Commit();
        return entity;
    }
    // The record has to be in place before the update, because spawn and restore both run within
    // it. A null record stands for a first start. The frame is left open, so the caller can check
    // one-frame components before calling EndFrame.
    Entity Spawned(std::shared_ptr<LocomotiveState> saved) {
        states->home->locomotiveState = std::move(saved);
        const Entity entity = SceneLocomotive(model);
        Update();
        return entity;
    }
    // The date is the start of the construction, not its end. Restore compares it with the clock
    // and the level's construction time.
    std::shared_ptr<LocomotiveState> Record(int level, bool locked, UtcDateTime date) {
        auto state = std::make_shared<LocomotiveState>();
        state->levelIndex = level;
        state->isLocked = locked;
        state->constructionTimeDate = date;
        return state;
    }
    // Gives the player a storage with the amount held, from which upgrades are paid. The caller
    // disposes the entity when its case is over.
    Entity Player(int held) {
        const Entity player = items.world->CreateEntity();
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        Items::ItemStorage storage = Items::ItemStorage::Create(nullptr);
        storage.AddItem({wood, held});
        items.world->GetStash<Items::ItemStorage>().Set(player, std::move(storage));
        items.world->Commit();
        return player;
    }
    // Runs the update phase alone and commits, so that its results can be checked before the late
    // and cleanup phases.
    void Update() {
        items.world->Update(0.1f);
        items.world->Commit();
    }
    // Late update comes first because the record is written there, and cleanup closes the frame
    // after it.
    void EndFrame() {
        items.world->LateUpdate(0.1f);
        items.world->CleanupUpdate(0.1f);
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }

    // Declared before items, so it is built earlier and destroyed later than the world.
    Kestrel::Testing::FrameHarness harness;
    ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    std::shared_ptr<Stages::LocomotiveDataModel> model = std::make_shared<Stages::LocomotiveDataModel>();
    std::shared_ptr<HomeStates> states = std::make_shared<HomeStates>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    // Stays empty until the constructor body creates it through the database.
    Entity templateEntity;
};

TEST_F(LocomotiveSystemsTest, SpawnTakesTheSavedLevelIntoRangeAndAsksForBothRestores) {
    struct Case {
        const char* name;
        bool saved;
        int savedLevel;
        int level;
        bool warned;
    };
    // With three levels the valid range is 0 to 2. A saved 7 is therefore taken down to 2 and a
    // saved -1 up to 0, each with a warning, while values within the range log none.
    const Case cases[] = {
        {"first start: level 0, nothing to restore", false, 0, 0, false},
        {"saved level 2", true, 2, 2, false},
        {"a level the design lost", true, 7, 2, true},
        {"a negative level", true, -1, 0, true},
    };
    auto carriage = std::make_shared<CarriageState>("test", "CAR", "SAVED");
    states->home->carriages = {carriage};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        // The earliest possible date puts the construction far in the past and the record is not
        // locked, so neither a timer nor a lock comes back and the case is about the level alone.
        const Entity entity = Spawned(c.saved ? Record(c.savedLevel, false, Kestrel::Json::MinUtcDateTime) : nullptr);
        ASSERT_TRUE(Has<LocomotiveComponent>(entity));
        EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(entity).currentLevelIndex, c.level);
        EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(entity).templateEntity, templateEntity);
        EXPECT_EQ(items.world->GetStash<Stages::WorldObjectComponent>().Get(entity).uniqueId, "LocomotiveComponent");
        EXPECT_FALSE(Has<Locomotive>(entity));
        EXPECT_FALSE(Has<Stages::IsLoadingFlag>(entity));
        EXPECT_FALSE(Has<LocomotiveStateRestoreRequest>(entity)) << "consumed by the restore in the same update";
        EXPECT_FALSE(Has<IsLocked>(entity));
        ASSERT_TRUE(Has<CarriageStateRestoreRequest>(entity));
        // Compares shared pointers, so the request has to carry the saved record objects
        // themselves and not equal copies.
        EXPECT_EQ(items.world->GetStash<CarriageStateRestoreRequest>().Get(entity).states,
                  std::vector<std::shared_ptr<CarriageState>>{carriage});
        const auto& placement = items.world->GetStash<WorkerPlacementComponent>().Get(entity);
        ASSERT_EQ(placement.workers.size(), 1u);
        EXPECT_TRUE(Has<InhabitantHomeView>(placement.workers[0])) << "the player's figure";
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning, "вне уровней модели"), c.warned);
        EXPECT_FALSE(Has<Ecs::Database::IsDirtyFlag>(entity)) << "the record is first written by an upgrade or unlock";
        EndFrame();
        // Running the late phase must not create a record on a first start, so the pointer stays
        // null exactly where nothing was saved.
        EXPECT_EQ(states->home->locomotiveState != nullptr, c.saved);
        // Each case spawns its own locomotive, so the old one is removed before the next begins.
        items.world->DisposeEntity(entity);
        items.world->Commit();
    }
}

TEST_F(LocomotiveSystemsTest, AFailedTemplateLeavesTheStageWithoutALocomotiveAndIsNotRetried) {
    Kestrel::Testing::LogCapture log;
    const Entity entity = SceneLocomotive(nullptr);
    Update();
    EndFrame();
    // A second update gives a retry its chance. It would log another error, which the count of one
    // entry below rules out.
    Update();
    EXPECT_FALSE(Has<LocomotiveComponent>(entity));
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(entity)) << "the stage still becomes ready";
    EXPECT_FALSE(Has<Locomotive>(entity)) << "no second build";
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Шаблон локомотива не создан"));
}

TEST_F(LocomotiveSystemsTest, RestoreResumesOrEndsTheSavedConstructionByTheClock) {
    struct Case {
        const char* name;
        bool locked;
        double secondsAgo;  // negative: a date ahead of the clock
        float remain;       // 0: no timer
        bool isLocked, completed;
    };
    // Level 2 takes 300 seconds, and the remainder is 300 minus the time since the date: 300 - 100
    // = 200, or 300 + 50 = 350 for a date 50 seconds ahead. At 299.5 seconds half a second is
    // left, which already counts as ended.
    const Case cases[] = {
        {"100 s into 300", true, 100, 200, true, false},
        {"ended while away", true, 400, 0, true, true},
        {"less than a second left", true, 299.5, 0, true, true},
        {"ended and opened", false, 400, 0, false, false},
        {"clock set back: resumed and locked whatever was saved", false, -50, 350, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity entity = Spawned(Record(2, c.locked, SecondsAgo(c.secondsAgo)));
        // Timer and repair request come and go together: both are there while time remains and
        // neither once the construction has ended.
        EXPECT_EQ(Has<BrokenObjectComponent>(entity), c.remain > 0);
        EXPECT_EQ(Has<RepairRequest>(entity), c.remain > 0);
        if (c.remain > 0) {
            EXPECT_FLOAT_EQ(items.world->GetStash<BrokenObjectComponent>().Get(entity).remainTime, c.remain);
            // The total is the level's full construction time, not the remainder. It stays 300
            // even when the remainder is 350.
            EXPECT_FLOAT_EQ(items.world->GetStash<BrokenObjectComponent>().Get(entity).totalTime, 300);
        }
        EXPECT_EQ(Has<IsLocked>(entity), c.isLocked);
        // Completion is announced only if the record was still locked. An ended construction saved
        // as unlocked was opened before, so announcing it again would repeat the event. The check
        // precedes EndFrame, as the component belongs to this frame.
        EXPECT_EQ(Has<RepairCompleteFrame>(entity), c.completed);
        EndFrame();
        items.world->DisposeEntity(entity);
        items.world->Commit();
    }
}

TEST_F(LocomotiveSystemsTest, AnUpgradePaysStartsItsConstructionAndDatesTheRecordInThatFrame) {
    struct Case {
        const char* name;
        int level, wood;
        bool upgraded;
        int woodLeft;
    };
    // The price is that of the next level: 7 - 5 = 2 left when going to level 1, and 8 - 8 = 0
    // when going to level 2. Level 2 is the last, so its 20 wood stay untouched.
    const Case cases[] = {
        {"paid", 0, 7, true, 2},
        {"short of wood", 0, 4, false, 4},
        {"a second upgrade while building", 1, 8, true, 0},
        {"the last level: nothing paid", 2, 20, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states->home->locomotiveState = nullptr;
        const Entity player = Player(c.wood);
        const Entity entity = Spawned(nullptr);
        // Set directly on the component after a spawn without a record, so no lock or timer exists
        // yet and those found below come from the upgrade.
        items.world->GetStash<BaseCarriageComponent>().Get(entity).currentLevelIndex = c.level;
        EndFrame();
        // Moves the clock past the spawn, so that the saved date can be told apart from the moment
        // the locomotive appeared.
        harness.clock->SetUtcNow(harness.clock->UtcNow() + std::chrono::seconds{10});
        items.world->GetStash<CarriageUpgradeRequest>().Set(entity, {});
        Update();
        EXPECT_FALSE(Has<CarriageUpgradeRequest>(entity)) << "removed either way";
        EXPECT_EQ(items.world->GetStash<BaseCarriageComponent>().Get(entity).currentLevelIndex,
                  c.level + (c.upgraded ? 1 : 0));
        EXPECT_EQ(items.world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_WOOD"), c.woodLeft);
        EXPECT_EQ(Has<IsLocked>(entity), c.upgraded);
        EXPECT_EQ(Has<CarriageUpgradeFrame>(entity), c.upgraded);
        EXPECT_EQ(Has<RepairRequest>(entity), c.upgraded);
        if (c.upgraded) {
            const auto& broken = items.world->GetStash<BrokenObjectComponent>().Get(entity);
            // The timer starts with the construction time of the level just reached: 100 seconds
            // from level 0 and 300 from level 1.
            EXPECT_FLOAT_EQ(broken.remainTime, c.level == 0 ? 100 : 300);
            // A fresh upgrade leaves the total at 0, unlike a restored construction, which gets
            // the level's full time.
            EXPECT_FLOAT_EQ(broken.totalTime, 0);
            const auto& paid = *items.world->GetStash<Items::ItemStorageChangedFrame>().Get(player).output;
            ASSERT_FALSE(paid.empty());
            EXPECT_EQ(paid.back().type, Items::SpendResourceType::UpgradeLocomotive);
            EXPECT_EQ(paid.back().originId, "CarriageUpgradeRequest");
        }
        EndFrame();
        // A refused upgrade must not produce a record. The assertion also guards the dereference
        // below, which would be invalid on a null pointer.
        ASSERT_EQ(states->home->locomotiveState != nullptr, c.upgraded);
        if (c.upgraded) {
            const LocomotiveState& saved = *states->home->locomotiveState;
            EXPECT_EQ(saved.levelIndex, c.level + 1);
            EXPECT_TRUE(saved.isLocked);
            // The clock has not moved since the request was served, so the date must match to the
            // tick.
            EXPECT_EQ(saved.constructionTimeDate, Now());
            // Writing the record uses up the flag, so the entity is not written again in later
            // frames without a new change.
            EXPECT_FALSE(Has<Ecs::Database::IsDirtyFlag>(entity));
        }
        items.world->DisposeEntity(entity);
        items.world->DisposeEntity(player);
        items.world->Commit();
    }
}

TEST_F(LocomotiveSystemsTest, AnOpenedLocomotiveIsWrittenUnlockedWithItsDateKept) {
    // 400 seconds exceed the 300 of level 2, so the locomotive comes back locked with its
    // construction over, waiting to be opened.
    const UtcDateTime started = SecondsAgo(400);
    const Entity entity = Spawned(Record(2, true, started));
    EndFrame();
    // Makes sure there is a lock to remove; without one the unlocked record below would prove
    // nothing.
    ASSERT_TRUE(Has<IsLocked>(entity));
    items.world->GetStash<IsLocked>().Remove(entity);
    // The flag is what asks the late system for a write. It is set by hand because this test
    // removes the lock itself, with no upgrade involved.
    Ecs::Extensions::SetDirty(entity);
    items.world->Commit();
    Update();
    EndFrame();
    const LocomotiveState& saved = *states->home->locomotiveState;
    EXPECT_FALSE(saved.isLocked);
    EXPECT_EQ(saved.levelIndex, 2);
    // The clock still stands 400 seconds after this date, so a record dated anew on writing would
    // show up as a difference.
    EXPECT_EQ(saved.constructionTimeDate, started) << "only the frame an upgrade starts dates the record";
}

}  // namespace
}  // namespace Cobbleton::Testing
