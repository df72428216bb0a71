/*
 * Runs the turret's building, clip and reload systems in stage order and checks their marks, the
 * payment zone and the saved record. Spawn creates a turret, optionally from a record, and
 * Repaired pays it through to working order; after that, pay with payee and shots with gunner feed
 * scripted steps inside the frame. Saving goes to an in-memory repository that the tests read
 * back. The exit button's pulse, the damage log and the animator's muzzle effect are tested with
 * small setups of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/repair/RepairSystem.h"
#include "combat/attack/AttackProcess.h"
#include "combat/modifications/AddModifications.h"
#include "combat/records/TurretBuildingState.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/Turret.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretSpawnSystem.h"
#include "combat/turrets/TurretSystems.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "platform/engine/entities/EntityProvider.h"
#include "support/EngineHarness.h"
#include "support/QuietGameLogger.h"
#include "combat/components/DamageComponents.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "ui/common/CommonControls.h"
#include "units/player/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"
#include "world/actions/UnlockSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/WorldTestSupport.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Combat;
using Items::CountedEntityItem;

// A scene object whose entity is the payment zone.
class ZoneProvider final : public Kestrel::Ecs::EntityProvider {};

// The object records of one stage, as the stage state keeps them.
class RecordsRepository final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    // Records are found by unique id alone; the other two ids are ignored, which is enough for a
    // single stage. On a miss, state is left as it was.
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        const auto found = records.find(uniqueId);
        if (found == records.end()) {
            return false;
        }
        state = found->second;
        return true;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string& uniqueId) override {
        return records.contains(uniqueId);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        // std::move is just a cast here; the pointer is emptied by the assignment, after the key
        // has been read through it. A record already under that id is replaced.
        records[state->uniqueId] = std::move(state);
    }
    void Save(const std::string&) override {}

    // Gives null both for an unknown id and for a record of another kind. The pointer is borrowed
    // from the map, so it holds until that record is replaced or cleared.
    TurretBuildingState* Turret(const std::string& uniqueId) {
        const auto found = records.find(uniqueId);
        return found == records.end() ? nullptr : dynamic_cast<TurretBuildingState*>(found->second.get());
    }

    std::map<std::string, std::shared_ptr<Cobbleton::World::WorldObjectState>> records;
};

// The turret systems in the stage's order, with a scripted payer and gunner between them: `pay`
// items enter the zone of `payee` before the payment zone's input runs, and `shots` frames of
// `gunner` fire before the clip counts.
class TurretTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        side = world->CreateEntity();
        world->GetStash<Units::PlayerComponent>().Set(side, {});
        stage->SetStage("LOC_1");

        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order decides in which frame a change shows. RepairSystem runs first and
        // UnlockSystem last in the update phase, so a turret unlocked in one frame begins its
        // repair in the next. The reload steps come before the clip step, so a clip emptied in one
        // frame starts its reload in the following one.
        builder.Update(std::make_shared<Buildings::RepairSystem>())
            .Update(std::make_shared<TurretStartPriceReloadSystem>())
            .Update(std::make_shared<TurretRepairingSystem>())
            .Update(std::make_shared<TurretCompletePriceReloadSystem>())
            .Update(std::make_shared<TurretTimeReloadSystem>())
            .Update(std::make_shared<UpdateStep>(events, "gunner", [this](World& w) { Shoot(w); }))
            .Update(std::make_shared<TurretClipSystem>())
            .Update(std::make_shared<TurretOutOfAmmoGetOutSystem>())
            .Update(std::make_shared<Ecs::Timers::TimerSystem>())
            .Update(std::make_shared<UpdateStep>(events, "payer", [this](World& w) { Pay(w); }))
            .Update(std::make_shared<TurretInputSystem>())
            .Update(std::make_shared<Ecs::Actions::UnlockSystem>())
            .Late(std::make_shared<TurretTimeReloadViewSystem>())
            .Late(std::make_shared<TurretRepairingViewSystem>(nullptr))
            .Late(std::make_shared<TurretInputZoneViewSystem>())
            .Late(std::make_shared<TurretSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<TurretTimeReloadCleanupSystem>())
            .Cleanup(std::make_shared<TurretPriceReloadCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Left in place, a single shot would be counted again in the next frame.
                w.GetStash<DoAttackFrame>().RemoveAll();
                w.GetStash<Items::ItemStorageChangedFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // The part of the model that the tests vary, with prices in wood and time in seconds. A price
    // of 0 leaves that price out, and 0 shots give a turret without a clip.
    struct Model {
        int buildingPrice = 2;
        int shotsBeforeReload = 5;
        float reloadTime = 2;
        int reloadPrice = 1;
    };

    TurretTemplate Template(const Model& model) {
        TurretTemplate result;
        result.id = "TURRET_1";
        result.shotsBeforeReload = model.shotsBeforeReload;
        result.reloadTime = model.reloadTime;
        result.rotationSpeed = 90;
        // A price of 0 becomes an empty list and not an entry with count 0: the empty list is what
        // lets a turret spawn repaired, or reload without a payment.
        if (model.buildingPrice > 0) {
            result.repairPrice.emplace_back(wood, model.buildingPrice);
        }
        if (model.reloadPrice > 0) {
            result.reloadPrice.emplace_back(wood, model.reloadPrice);
        }
        return result;
    }

    // A placed turret with its zone and its looks; `repairTime` 0.
    Entity Spawn(const Model& model, const TurretBuildingState* state = nullptr) {
        Combat::Turret data;
        data.broken = &Kestrel::Engine::GameObject::Create("Broken");
        data.repaired = &Kestrel::Engine::GameObject::Create("Repaired");
        zoneObject = &Kestrel::Engine::GameObject::Create("Zone");
        data.priceInputZone = &zoneObject->AddComponent<ZoneProvider>();
        data.reloadProgressBar = &Kestrel::Engine::GameObject::Create("Bar").AddComponent<Ui::TimedProgressBar>();
        bar = data.reloadProgressBar.Get();
        // Kept apart from the turret because BrokenTurretView is gone from it once it is repaired,
        // and the objects still have to be checked then. Like zoneObject and bar, it refers to the
        // turret spawned last.
        looks = {data.broken, data.repaired};
        const Entity turret = world->CreateEntity();
        // Every spawn uses the same unique id, so turrets spawned in a row share one saved record
        // unless the test clears it.
        world->GetStash<Stages::WorldObjectComponent>().Set(turret, {"TURRET_1", "TURRET_1_2500"});
        TurretFactory::Create(*world, data, Template(model), state, turret);
        world->Commit();
        return turret;
    }

    // Puts the whole of pay into the zone in one go and marks the storage as changed. The zone is
    // found through the turret, so the payee must have been spawned with one. While the payee is
    // null or dead, the amount stays pending.
    void Pay(World& w) {
        if (pay <= 0 || !payee.IsAlive()) {
            return;
        }
        const Entity zone = w.GetStash<Items::ItemStorageZoneOwner>().Get(payee).storageZone;
        w.GetStash<Items::ItemStorage>().Get(zone).AddItem(wood, pay);
        w.GetStash<Items::ItemStorageChangedFrame>().Set(zone, Items::ItemStorageChangedFrame::Create());
        pay = 0;
    }
    // Fires at most one shot a frame, so emptying a clip of 10 takes ten frames.
    void Shoot(World& w) {
        if (shots > 0 && gunner.IsAlive()) {
            w.GetStash<DoAttackFrame>().Set(gunner, {});
            --shots;
        }
    }

    template <class T>
    bool Has(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }
    int Feedbacks() {
        int count = 0;
        for (const Entity entity : world->Filter().With<Audio::PlayFeedbackFrame>().Build()) {
            count += world->GetStash<Audio::PlayFeedbackFrame>().Get(entity).type == Audio::FeedbackActionType::Build;
        }
        return count;
    }
    // Modifications arrive as entities of their own that name the turret as their target, so they
    // are counted by target and not read off the turret.
    int AddedModifications(Entity turret) {
        int count = 0;
        for (const Entity entity : world->Filter().With<AddModifications>().Build()) {
            count += world->GetStash<AddModifications>().Get(entity).target == turret;
        }
        return count;
    }
    // Update alone (so this frame's one-frame marks can be read), then the rest of the frame.
    void Update(float deltaTime = 0.5f) {
        world->FixedUpdate(deltaTime);
        world->Update(deltaTime);
    }
    // Saving, the bar and the zone's look belong to this half, so checks of the record and of
    // scene objects come after it.
    void EndFrame(float deltaTime = 0.5f) {
        world->LateUpdate(deltaTime);
        world->CleanupUpdate(deltaTime);
    }
    void Frame(float deltaTime = 0.5f) {
        Update(deltaTime);
        EndFrame(deltaTime);
    }
    const TurretClipComponent& Clip(Entity turret) { return world->GetStash<TurretClipComponent>().Get(turret); }
    int Paid(Entity turret) {
        const Entity zone = world->GetStash<Items::ItemStorageZoneOwner>().Get(turret).storageZone;
        return world->GetStash<Items::ItemStorage>().Get(zone).GetItemCount("RES_WOOD");
    }
    int Asked(Entity turret) {
        const Entity zone = world->GetStash<Items::ItemStorageZoneOwner>().Get(turret).storageZone;
        const auto& items = world->GetStash<Items::ItemReceiver>().Get(zone).items;
        // Looking at the first entry suffices because Template gives a price one item at most; 0
        // means that nothing is asked.
        return items.empty() ? 0 : items.front().count;
    }
    // A repaired turret with a clip: every shot is fired at once.
    Entity Repaired(const Model& model) {
        const Entity turret = Spawn(model);
        // Three frames lead to a working turret: the payment unlocks it in the first, the repair
        // timer starts in the second, and a repair time of 0 has run out in the third. payee stays
        // set, so a later pay goes to this turret's reload.
        payee = turret;
        pay = model.buildingPrice;
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        return turret;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    Events events;
    Entity wood, side, payee, gunner;
    int pay = 0;
    int shots = 0;
    Kestrel::Engine::GameObject* zoneObject = nullptr;
    Ui::TimedProgressBar* bar = nullptr;
    BrokenTurretView looks;
};

TEST_F(TurretTest, APaidRepairUnlocksAtOnceAndCompletesTwoFramesLaterWithItsWeapon) {
    const Entity turret = Spawn({});
    EXPECT_TRUE(zoneObject->ActiveSelf()) << "the zone asks for the building price";
    EXPECT_EQ(Asked(turret), 2);
    payee = turret;

    pay = 1;
    Frame();
    EXPECT_TRUE(Has<Ecs::Actions::IsLocked>(turret)) << "half the price";
    EXPECT_EQ(repository->Turret("TURRET_1_2500")->pricePaid.at("RES_WOOD"), 1) << "every payment step is saved";
    EXPECT_FALSE(repository->Turret("TURRET_1_2500")->isRepaired);

    pay = 1;  // frame P
    // The payment reaches the storage, the input step takes it up and the unlock step follows, all
    // in this Update. RepairSystem has already run by then, so the repair itself waits for frame
    // P+1.
    Update();
    EXPECT_FALSE(Has<Ecs::Actions::IsLocked>(turret));
    EXPECT_TRUE(Has<TurretRepairingProcess>(turret));
    EndFrame();
    EXPECT_FALSE(zoneObject->ActiveSelf());
    // A turret loaded from this record would come up repaired, although the repair has yet to run
    // here.
    EXPECT_TRUE(repository->Turret("TURRET_1_2500")->isRepaired) << "saved as repaired in the paying frame";

    Update();  // P+1: the timer starts
    EXPECT_TRUE(Has<Buildings::RepairStartFrame>(turret));
    EXPECT_FALSE(Has<TurretRepairedFlag>(turret));
    EndFrame();

    Update();  // P+2: a repair time of 0 has run out
    EXPECT_TRUE(Has<TurretRepairedFlag>(turret));
    EXPECT_FALSE(Has<TurretRepairingProcess>(turret));
    EXPECT_EQ(Feedbacks(), 1);
    EXPECT_EQ(AddedModifications(turret), 1);
    EXPECT_EQ(world->GetStash<TeamComponent>().Get(turret).team, side) << "the player's side";
    EXPECT_TRUE(Has<TargetComponent>(turret));
    EndFrame();
    EXPECT_FALSE(looks.broken->ActiveSelf());
    EXPECT_TRUE(looks.repaired->ActiveSelf());
    EXPECT_FALSE(Has<BrokenTurretView>(turret));
}

TEST_F(TurretTest, CreationTakesTheModelAndTheSavedRecordSafely) {
    // The model's values are building price, shots, reload time and reload price; the fields from
    // repairedAtOnce on are expectations. No frame runs in this test, so they describe what
    // creation alone leaves behind.
    struct Case {
        const char* name;
        Model model;
        bool hasRecord;
        bool isRepaired;
        int remainShots;
        std::map<std::string, int> pricePaid;
        bool repairedAtOnce;
        bool hasClip;
        int shotsLeft;
        bool zoneShown;
        int paid;
        bool outOfAmmo;
    };
    // Saved shots count for a repaired record: 99 are cut to the clip's 10, while 3 in a broken
    // one still give the full 5. With 0 or fewer saved, the clip reads full and
    // TurretOutOfAmmoFlag is what says that the turret is empty.
    const Case cases[] = {
        {"an empty building price spawns repaired", {0, 5, 2, 1}, false, false, 0, {}, true, true, 5, false, 0, false},
        {"a fresh turret waits for its price", {}, false, false, 0, {}, false, true, 5, true, 0, false},
        {"7 shots saved come back", {2, 10, 2, 1}, true, true, 7, {}, true, true, 7, false, 0, false},
        {"saved shots beyond the clip are clamped", {2, 10, 2, 1}, true, true, 99, {}, true, true, 10, false, 0, false},
        {"a broken record keeps its payment", {}, true, false, 3, {{"RES_WOOD", 1}}, false, true, 5, true, 1, false},
        {"an unknown paid key is ignored", {}, true, false, 0, {{"RES_STONE", 4}}, false, true, 5, true, 0, false},
        {"a negative paid count counts as 0", {}, true, false, 0, {{"RES_WOOD", -3}}, false, true, 5, true, 0, false},
        {"without a clip nothing is collected", {2, 0, 2, 1}, true, true, 0, {{"RES_WOOD", 1}}, true, false, 0, false, 0, false},
        {"0 shots saved: out of ammo, the reload under way", {}, true, true, 0, {}, true, true, 5, true, 0, true},
        {"negative shots saved count as 0", {}, true, true, -2, {}, true, true, 5, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurretBuildingState state("TURRET_1", "TURRET_1_2500");
        state.isRepaired = c.isRepaired;
        state.remainShots = c.remainShots;
        for (const auto& [id, count] : c.pricePaid) {
            state.pricePaid[id] = count;
        }
        const Entity turret = Spawn(c.model, c.hasRecord ? &state : nullptr);
        EXPECT_EQ(Has<Buildings::RepairCompleteFrame>(turret), c.repairedAtOnce);
        EXPECT_EQ(Has<Ecs::Actions::IsLocked>(turret), !c.repairedAtOnce);
        // Ends the test if the clip is not there as expected, since Clip below fetches it without
        // asking.
        ASSERT_EQ(Has<TurretClipComponent>(turret), c.hasClip);
        if (c.hasClip) {
            EXPECT_EQ(Clip(turret).remainShots, c.shotsLeft);
        }
        EXPECT_EQ(zoneObject->ActiveSelf(), c.zoneShown);
        EXPECT_EQ(Paid(turret), c.paid);
        EXPECT_EQ(Has<TurretOutOfAmmoFlag>(turret), c.outOfAmmo);
        EXPECT_EQ(Has<TurretReloadingFlag>(turret), c.outOfAmmo) << "a paid reload holds the zone's payment";
        EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
        world->DisposeEntity(turret);
        world->Commit();
    }
}

TEST_F(TurretTest, TheLastShotEmptiesAndRefillsTheClipInOneFrameAndPutsTheOperatorOut) {
    // Neither a reload time nor a reload price, so the clip does not come back and the empty state
    // can be watched over several frames.
    const Entity turret = Repaired({2, 10, 0, 0});
    const Entity player = world->CreateEntity();
    world->GetStash<TurretHasOperator>().Set(turret, {player});
    gunner = turret;
    shots = 9;
    for (int i = 0; i < 9; ++i) {
        Frame();
    }
    EXPECT_EQ(Clip(turret).remainShots, 1);
    EXPECT_FALSE(Has<TurretOutOfAmmoFlag>(turret));
    // The tenth shot uses up the clip and the same Update writes 10 back, so the count after it
    // cannot tell an empty turret from a full one; the flag does. The get-out step follows the
    // clip step, hence the operator is told in this Update too.
    shots = 1;
    Update();
    EXPECT_EQ(Clip(turret).remainShots, 10);
    EXPECT_TRUE(Has<TurretOutOfAmmoFrame>(turret));
    EXPECT_TRUE(Has<ShouldGetOutOfTurretFlag>(player));
    EndFrame();
    // If these three were counted, the clip would read 7.
    shots = 3;
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(Clip(turret).remainShots, 10) << "shots out of ammo are not counted";
    EXPECT_TRUE(Has<TurretOutOfAmmoFlag>(turret)) << "neither time nor price: it stays out";
}

TEST_F(TurretTest, AReloadCostsTimePriceOrBothThePriceFirst) {
    // A framesBeforePaying of -1 means that there is nothing to pay. The reload lasts its time
    // divided by the frame, so 2 s take 4 frames and 3 s take 6, counted from the frame after the
    // empty one or after the payment; a price without time takes one.
    struct Case {
        const char* name;
        float reloadTime;
        int reloadPrice;
        int framesBeforePaying;   // after the empty frame
        int reloadedFramesAfter;  // frames after the empty frame (or the payment) until the clip is back
    };
    // Frames of 0.5 s.
    const Case cases[] = {
        {"time only: 2 s from the frame after", 2, 0, -1, 4},
        {"price only: reloaded the frame after the payment", 0, 1, 2, 1},
        {"both: the 3 s run after the price is taken", 3, 1, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity turret = Repaired({2, 2, c.reloadTime, c.reloadPrice});
        gunner = turret;
        shots = 2;
        Frame();
        Frame();  // empty
        ASSERT_TRUE(Has<TurretOutOfAmmoFlag>(turret));
        if (c.framesBeforePaying >= 0) {
            // In the case with both costs, these two frames would shorten the 3 s by 1 s if the
            // time ran before the payment; the six frames counted below rule that out.
            for (int i = 0; i < c.framesBeforePaying; ++i) {
                Frame();
            }
            EXPECT_TRUE(zoneObject->ActiveSelf()) << "the zone asks for the reload price";
            EXPECT_EQ(Asked(turret), c.reloadPrice);
            EXPECT_EQ(Paid(turret), 0) << "the building payment was cleared";
            // The record says 0 although the clip in memory already reads 2 again: loaded back, 0
            // is what brings a turret up out of ammo.
            EXPECT_EQ(repository->Turret("TURRET_1_2500")->remainShots, 0) << "saved as waiting for its reload";
            pay = c.reloadPrice;
            Frame();
            EXPECT_FALSE(zoneObject->ActiveSelf());
        }
        // Pins the reload to its exact frame: with 6 expected, the turret is still out of ammo in
        // the five frames here, and the Update after them brings the clip back.
        for (int i = 1; i < c.reloadedFramesAfter; ++i) {
            Frame();
            ASSERT_TRUE(Has<TurretOutOfAmmoFlag>(turret)) << "frame " << i;
        }
        Update();
        EXPECT_FALSE(Has<TurretOutOfAmmoFlag>(turret));
        EXPECT_TRUE(Has<TurretClipReloadedFlag>(turret));
        EndFrame();
        EXPECT_FALSE(Has<TurretReloadTimePassedFlag>(turret));
        EXPECT_FALSE(Has<TurretReloadPricePaidFlag>(turret));
        EXPECT_EQ(repository->Turret("TURRET_1_2500")->remainShots, 2);
        world->DisposeEntity(turret);
        world->Commit();
        // The next pass spawns under the same unique id and must not find this pass's record.
        repository->records.clear();
    }
}

TEST_F(TurretTest, TheTimeBarShowsFromItsStartFrameAndHidesWhenTheTimeHasPassed) {
    const Entity turret = Repaired({2, 1, 1, 0});
    gunner = turret;
    shots = 1;
    Frame();  // empty
    // The reload steps ran before the clip step in this frame, so the bar has nothing to show
    // until the next one.
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    Frame();  // starts and counts 0.5 s
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
    // 1 s less the 0.5 s of the start frame, which already counts.
    EXPECT_FLOAT_EQ(world->GetStash<TurretTimeReloadComponent>().Get(turret).remainReloadTime, 0.5f);
    Frame();  // passed
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Has<TurretOutOfAmmoFlag>(turret));
}

TEST_F(TurretTest, ARestartDuringAPaidReloadKeepsThePaymentAndFinishesIt) {
    TurretBuildingState state("TURRET_1", "TURRET_1_2500");
    // The record of a turret that ran empty and whose reload price of 1 has already been paid in.
    state.isRepaired = true;
    state.remainShots = 0;
    state.pricePaid["RES_WOOD"] = 1;
    const Entity turret = Spawn({2, 5, 2, 1}, &state);
    EXPECT_FALSE(zoneObject->ActiveSelf()) << "the saved payment covers the reload";
    EXPECT_EQ(Paid(turret), 1);
    // Of the 2 s, this Update counts the first 0.5. The two frames below bring it to 1.5 with the
    // flag still on, and the fourth frame ends the reload.
    Update();
    EXPECT_TRUE(Has<TurretStartTimeReloadFrame>(turret)) << "the time reload follows at once";
    EndFrame();
    for (int i = 0; i < 2; ++i) {
        Frame();
        ASSERT_TRUE(Has<TurretOutOfAmmoFlag>(turret));
    }
    Frame();
    EXPECT_FALSE(Has<TurretOutOfAmmoFlag>(turret)) << "2 s after the load, its first frame counting";
    EXPECT_EQ(Clip(turret).remainShots, 5);
}

TEST_F(TurretTest, ARecordOfAnotherKindUnderTheTurretsIdIsLeftAndTheMarkDropped) {
    const Entity turret = Spawn({});
    auto other = std::make_shared<Cobbleton::World::WorldObjectState>("spawnPoint", "TURRET_1", "TURRET_1_2500");
    repository->records["TURRET_1_2500"] = other;
    world->GetStash<Ecs::Database::IsDirtyFlag>().Set(turret, {});
    Frame();
    EXPECT_EQ(repository->records["TURRET_1_2500"], other);
    // The mark goes although nothing was saved; otherwise the turret would stay marked for a
    // record it cannot write.
    EXPECT_FALSE(Has<Ecs::Database::IsDirtyFlag>(turret));
}

// The exit button's pulse, alone.
class TurretExitButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Late(std::make_shared<TurretExitButtonViewSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Limits a mark that a test sets by hand to a single frame; a shot left on the
                // turret would keep holding the pulse back.
                w.GetStash<DoAttackFrame>().RemoveAll();
                w.GetStash<PlayerTurretUsageFinishedFrame>().RemoveAll();
                w.GetStash<StartGetOutFromTurretFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        button = &Kestrel::Engine::GameObject::Create("Exit").GetTransform();
        player = world->CreateEntity();
        turret = world->CreateEntity();
        world->GetStash<TurretHasOperator>().Set(turret, {player});
        world->GetStash<Units::ControlledByPlayer>().Set(turret, {});
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    void Frame(float deltaTime = 1) { RunFrame(*world, deltaTime); }
    // Needs hud, which stays null until a test creates the view; the test without a view does not
    // call this.
    TurretExitButtonView& View() { return world->GetStash<TurretExitButtonView>().Get(hud); }

    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Events events;
    Kestrel::Engine::Transform* button = nullptr;
    Entity player, turret, hud;
};

TEST_F(TurretExitButtonTest, ItPulsesAfterTheLastShotAndStopsAtTheNext) {
    hud = world->CreateEntity();
    world->GetStash<TurretExitButtonView>().Set(hud, TurretExitButtonView{button, 3, 1.2f, 0.4f, 0.2f});
    world->GetStash<OperatorInTurretFlag>().Set(player, {});
    world->GetStash<PlayerTurretUsageFinishedFrame>().Set(player, {});
    Frame();
    EXPECT_TRUE(View().isActive);
    EXPECT_FALSE(View().isHighlighted);
    // The frame that made the view active counts as the first second, so at 1 s a frame the
    // highlight comes in the third frame and not in the fourth.
    Frame();
    EXPECT_FALSE(View().isHighlighted);
    Frame();
    EXPECT_TRUE(View().isHighlighted) << "3 s without a shot";
    // A shot starts the wait over: with time back at 0, the full 3 s lie ahead again.
    world->GetStash<DoAttackFrame>().Set(turret, {});
    Frame();
    EXPECT_FALSE(View().isHighlighted);
    EXPECT_EQ(View().time, 0);
    world->GetStash<StartGetOutFromTurretFrame>().Set(player, {});
    Frame();
    EXPECT_FALSE(View().isActive);
}

TEST_F(TurretExitButtonTest, WithoutAViewNothingHappens) {
    world->GetStash<OperatorInTurretFlag>().Set(player, {});
    world->GetStash<PlayerTurretUsageFinishedFrame>().Set(player, {});
    // The first frame carries the mark that would make a view active, and the second is longer
    // than the 3 s wait of the other test; with no view entity, both have to pass quietly.
    EXPECT_NO_THROW(Frame());
    EXPECT_NO_THROW(Frame(5));
}

// Collects the reported damage as text such as TURRET_1 7 and leaves the other log calls to the
// base. The id is copied into a string because the view it arrives in may not outlive the call.
class DamageLines final : public QuietGameLogger {
public:
    void LogTurretDamage(std::string_view id, int damage) override {
        lines.push_back(std::string(id) + " " + std::to_string(damage));
    }
    std::vector<std::string> lines;
};

TEST(TurretDamageTest, OnlyDamageTheMannedTurretTakesIsLogged) {
    Kestrel::Testing::EngineHarness engine;
    auto world = MakeWorld();
    auto logger = std::make_shared<DamageLines>();
    GroupBuilder builder(Ecs::SystemGroupIds::Stage);
    builder.Update(std::make_shared<TurretDamageSystem>(logger));
    Ecs::CobbleWorld cobble(world);
    cobble.PushSystems(builder.Build());
    const Entity manned = world->CreateEntity();
    world->GetStash<TurretComponent>().Set(manned, TurretComponent{"TURRET_1", {}});
    world->GetStash<Units::ControlledByPlayer>().Set(manned, {});
    // Differs from the manned turret in lacking ControlledByPlayer, which is what tells the two
    // apart here.
    const Entity empty = world->CreateEntity();
    world->GetStash<TurretComponent>().Set(empty, TurretComponent{"TURRET_2", {}});
    const Entity enemy = world->CreateEntity();
    // Gives every damage an entity of its own, so that all three are present in the one frame that
    // runs. The applier is the one who takes the damage, as the calls below show.
    const auto damage = [&](Entity applier, int value) {
        world->GetStash<Damage>().Set(world->CreateEntity(), Damage{applier, value});
    };
    damage(manned, 7);  // taken by the manned turret
    damage(empty, 5);   // taken by a turret nobody sits in
    damage(enemy, 9);   // dealt by the turret to an enemy
    RunFrame(*world, 0.1f);
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"TURRET_1 7"}));
    world->Dispose();
}

TEST(TurretAnimatorTest, SettingTheCurrentValueTouchesNothing) {
    Kestrel::Testing::EngineHarness engine;
    auto& muzzle = Kestrel::Engine::GameObject::Create("Muzzle").AddComponent<Kestrel::Engine::ParticleSystem>();
    muzzle.Stop();
    // The last value is the current state, not attacking. With null in the first two places, the
    // muzzle is the one thing to watch.
    TurretAnimator animator{nullptr, nullptr, &muzzle, false};
    animator.SetAttacking(false);
    EXPECT_FALSE(muzzle.IsPlaying()) << "already not attacking";
    animator.SetAttacking(true);
    EXPECT_TRUE(muzzle.IsPlaying());
    // Stopped behind the animator's back: it still holds true, so a second true must not start the
    // particles again. Going through false changes the held value, and the next true plays them.
    muzzle.Stop();
    animator.SetAttacking(true);
    EXPECT_FALSE(muzzle.IsPlaying()) << "a second true leaves the particles alone";
    animator.SetAttacking(false);
    animator.SetAttacking(true);
    EXPECT_TRUE(muzzle.IsPlaying());
}

}  // namespace
}  // namespace Cobbleton::Testing
