#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/errors/IReloadingLocker.h"
#include "app/models/ModelsRepository.h"
#include "combat/battle/HitComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/health/TemporaryInvincibility.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/IDisposable.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowTrigger.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/fade/ScreenFadeSystem.h"
#include "core/DoorKeeper.h"
#include "core/IInputLocker.h"
#include "ui/WindowsEventBus.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/collision/CollisionComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerDeathSystems.h"
#include "units/player/PlayerRespawn.h"
#include "world/ControlledByPlayer.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;

struct Death {
    std::string enemyId;
    App::EnemyLogType type;
    int chasers;
};

class RecordingAnalytics final : public Testing::QuietAnalyticEventsSender {
public:
    void SendPlayerDeath(std::string enemyId, App::EnemyLogType type, int chasers, Kestrel::Engine::Vector3) override {
        deaths.push_back({std::move(enemyId), type, chasers});
    }
    void SendAllWindowClose(Kestrel::Ui::WindowTrigger trigger) override { closes.push_back(trigger); }
    std::vector<Death> deaths;
    std::vector<Kestrel::Ui::WindowTrigger> closes;
};

// Counts itself into the locker's int on creation and out of it on Dispose(). There is no
// destructor doing the same, so a hold dropped without Dispose() stays counted and shows as a
// number that is too high.
class CountingHold final : public Kestrel::IDisposable {
public:
    explicit CountingHold(int& held) : held(&held) { ++*this->held; }
    void Dispose() override {
        // The pointer doubles as the mark of an open hold: a second Dispose() finds null, so the
        // count goes from 1 to 0 and not on to -1.
        if (held != nullptr) {
            --*held;
            held = nullptr;
        }
    }
    int* held;
};

class CountingReloadLocker final : public App::IReloadingLocker {
public:
    std::shared_ptr<Kestrel::IDisposable> Lock() override { return std::make_shared<CountingHold>(held); }
    int held = 0;
};

// Each fade ends when the test says so.
struct ManualFade final : Ui::IScreenFade {
    Kestrel::Task<> FadeOut(float, Kestrel::CancellationToken) override {
        calls.push_back("out");
        // A fresh source replaces the last one, so Finish() ends the fade that began last; one
        // still running at that moment can no longer be ended from here.
        running = Kestrel::CompletionSource<>();
        return running.Task();
    }
    Kestrel::Task<> FadeIn(float, Kestrel::CancellationToken) override {
        calls.push_back("in");
        running = Kestrel::CompletionSource<>();
        return running.Task();
    }
    void Disable() override {}
    void BlackenScreen() override {}
    void Finish() { running.TrySetResult(); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    Kestrel::CompletionSource<> running;
};

// Goes through a real DoorKeeper, but with a door whose Lock and Unlock do nothing. The keeper is
// open to the fixture because the joystick and HUD lockers are built on the same one.
struct NoLock final : Kestrel::IInputLocker {
    std::shared_ptr<Kestrel::IDisposable> LockInput() override { return keeper->Lock(door); }
    struct Door final : Kestrel::ILockable {
        void Lock() override {}
        void Unlock() override {}
    };
    std::shared_ptr<Kestrel::DoorKeeper> keeper = std::make_shared<Kestrel::DoorKeeper>();
    std::shared_ptr<Door> door = std::make_shared<Door>();
};

// The death and respawn systems in their order, with the fade system behind them and a stand-in
// for the spawn, which takes the ReadyToCreateFlag once the test lets the load succeed.
class PlayerDeathWorld : public ::testing::Test {
protected:
    // The systems run for one frame before the team and the unit exist. That leaves the counter at
    // 1, so the tests work with differences of frame and not with its value.
    void SetUp() override {
        settings->hideDelay = 0.5f;
        settings->hidePhaseDuration = 1;
        settings->delayBetweenPhases = 0.5f;
        settings->showPhaseDuration = 1;
        // The timeline test writes new durations into this same object between its cases and
        // expects the respawn system to follow them.
        models->AddSetting(settings);
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        // Takes the load flag in any case, but leaves the ReadyToCreateFlag standing while loaded
        // is false, which is how a slow load looks to the respawn system. The lambda reads team
        // when it runs, so team may be set further down.
        auto spawn = std::make_shared<Testing::UpdateStep>(events, "spawn", [this](Kestrel::Ecs::World& w) {
            auto& ready = w.GetStash<ReadyToCreateFlag>();
            auto& load = w.GetStash<ShouldLoadPlayerUnitStateFlag>();
            if (load.Has(team)) {
                load.Remove(team);
                ++loads;
            }
            if (ready.Has(team) && loaded) {
                ready.Remove(team);
                spawnedAt = frame;
            }
        });
        // The order decides the frame numbers in the tests. The respawn system runs ahead of the
        // death system, so it first sees a death of frame 0 in frame 1. It also runs ahead of the
        // spawn, so a flag taken in frame 10 is noticed in frame 11.
        cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                                .Update(std::make_shared<PlayerRespawnSystem>(models, reloads))
                                .Update(spawn)
                                .Update(std::make_shared<PlayerDeathSystem>(nullptr, models, nullptr, analytics,
                                                                            Kestrel::CancellationToken{}))
                                .Cleanup(std::make_shared<PlayerDeathCleanupSystem>())
                                .Build());
        cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Ui)
                                .Late(std::make_shared<Ui::ScreenFadeSystem>(uiLocker, inputLocker, nullptr, fade,
                                                                             Kestrel::CancellationToken{}))
                                .Build());
        cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::GlobalPostStage)
                                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                .Build());
        Frame();
        team = world->CreateEntity();
        world->GetStash<PlayerComponent>().Set(team, {});
        unit = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(unit, {});
        world->GetStash<ControlledByPlayer>().Set(unit, {});
    }
    void TearDown() override { world->Dispose(); }

    // The counter goes up before the systems run, so the spawn notes the number of the running
    // frame: with a death in frame 2, a spawn noted as 12 is 10 frames later. Steps of 0.25 s add
    // up exactly in a float, so a "greater than" at a limit does not tip over through rounding.
    void Frame(float deltaTime = 0.25f) {
        ++frame;
        Testing::RunFrame(*world, deltaTime);
    }
    void Kill() { world->GetStash<Combat::ShouldDieFlag>().Set(unit, {}); }
    template <class T>
    bool Holds(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }

    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<PlayerRespawnSettings> settings = std::make_shared<PlayerRespawnSettings>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<CountingReloadLocker> reloads = std::make_shared<CountingReloadLocker>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ManualFade> fade = std::make_shared<ManualFade>();
    // Members are built in the order of their declaration. The lockers below use
    // inputLocker->keeper, bus and joystick in their initialisers, so these three have to stand
    // above them.
    std::shared_ptr<NoLock> inputLocker = std::make_shared<NoLock>();
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus = std::make_shared<Kestrel::Ui::WindowsEventBus>();
    std::shared_ptr<Ui::OnScreenJoystick> joystick = std::make_shared<Ui::OnScreenJoystick>();
    std::shared_ptr<Locker::JoystickLocker> joystickLocker =
        std::make_shared<Locker::JoystickLocker>(inputLocker->keeper, joystick);
    std::shared_ptr<Locker::HUDLocker> hudLocker =
        std::make_shared<Locker::HUDLocker>(inputLocker->keeper, bus, joystickLocker);
    std::shared_ptr<Locker::UILocker> uiLocker = std::make_shared<Locker::UILocker>(inputLocker, hudLocker);
    Testing::Events events;
    Entity team;
    Entity unit;
    int frame = 0;
    int loads = 0;
    int spawnedAt = -1;
    bool loaded = true;
};

TEST_F(PlayerDeathWorld, TheDeathFrameMakesACorpseAndReportsWhoKilledIt) {
    struct Case {
        const char* name;
        bool byEnemy;
        Death expected;
    };
    const Case cases[] = {
        {"hit by an enemy", true, {"ENM_CHIEF", App::EnemyLogType::Range, 2}},
        {"a death mark without an enemy hit", false, {"", App::EnemyLogType::Melee, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(unit, {});
        world->GetStash<ControlledByPlayer>().Set(unit, {});
        world->GetStash<MovementComponent>().Set(unit, {}).isMoving = true;
        auto& chasers = world->GetStash<Combat::TargetComponent>().Set(unit, {}).chasers;
        chasers.insert(Kestrel::Ecs::EntityId{7, 1});
        chasers.insert(Kestrel::Ecs::EntityId{9, 1});
        if (c.byEnemy) {
            world->GetStash<Combat::EnemyHit>().Set(unit, {"ENM_CHIEF", App::EnemyLogType::Range});
        }
        const Entity parked = world->CreateEntity();
        // An open request and a delayed one stand side by side because the death treats them
        // differently: the first is dropped, the second stays.
        world->GetStash<EquipRequest>().Set(unit, {parked, RequestType::Manual, false});
        world->GetStash<EquipDelayRequest>().Set(unit, {false, parked});
        world->GetStash<InIdleStateFlag>().Set(unit, {});
        analytics->deaths.clear();
        analytics->closes.clear();
        Kill();
        Frame();

        ASSERT_EQ(analytics->deaths.size(), 1u);
        EXPECT_EQ(analytics->deaths[0].enemyId, c.expected.enemyId);
        EXPECT_EQ(analytics->deaths[0].type, c.expected.type);
        EXPECT_EQ(analytics->deaths[0].chasers, c.expected.chasers);
        EXPECT_EQ(analytics->closes, std::vector{Kestrel::Ui::WindowTrigger::PlayerDeath});
        EXPECT_TRUE(Holds<PlayerDiedFlag>(team));
        EXPECT_TRUE(Holds<Combat::IsDeadFlag>(unit));
        EXPECT_TRUE(Holds<Combat::HealthRegenerationBlockFlag>(unit));
        EXPECT_TRUE(Holds<CollisionDetectionBlockFlag>(unit));
        EXPECT_TRUE(Holds<PlayerDeathTimeProcess>(unit));
        EXPECT_FALSE(Holds<Combat::ShouldDieFlag>(unit));
        EXPECT_FALSE(Holds<Combat::EnemyHit>(unit));
        EXPECT_FALSE(Holds<ControlledByPlayer>(unit));
        EXPECT_FALSE(Holds<InIdleStateFlag>(unit));
        EXPECT_FALSE(Holds<EquipRequest>(unit));
        EXPECT_TRUE(Holds<EquipDelayRequest>(unit)) << "a change parked during an attack stays on the corpse";
        EXPECT_FALSE(world->GetStash<MovementComponent>().Get(unit).isMoving);
        EXPECT_FALSE(Holds<PlayerDiedFrame>(unit)) << "one frame only";

        // A corpse marked again (a strike still in the air) dies no second time.
        world->GetStash<PlayerDeathTimeProcess>().Get(unit).time = 1;
        Kill();
        Frame();
        EXPECT_EQ(analytics->deaths.size(), 1u);
        EXPECT_FALSE(Holds<Combat::ShouldDieFlag>(unit));
        // One frame takes the timer from 1 to 1.25. A second death would start it anew, and after
        // one frame it could not be above 1.
        EXPECT_GT(world->GetStash<PlayerDeathTimeProcess>().Get(unit).time, 1) << "its timer runs on";
    }
}

// One entity is in the storage twice and another in both the storage and a slot, so the death must
// not destroy an entity again when it meets it a second time. The lists end up empty, while the
// ids of equipment added earlier survive.
TEST_F(PlayerDeathWorld, TheDeathFrameDestroysOwnedItemsAndToolsOnce) {
    const Entity item = world->CreateEntity();
    const Entity worn = world->CreateEntity();
    const Entity tool = world->CreateEntity();
    auto& equipment = world->GetStash<UnitEquipmentComponent>().Set(unit, {});
    equipment.equipmentStorage = {item, item, worn};
    equipment.previouslyAddedEquipmentIds = {"EQ_HELMET"};
    equipment.AddEquipToSlot(worn, WearableSlot{});
    world->GetStash<PerformComponent>().Set(unit, {}).AddTool(Items::ToolPerformType{}, tool);
    Kill();
    Frame();

    EXPECT_FALSE(item.IsAlive());
    EXPECT_FALSE(worn.IsAlive());
    EXPECT_FALSE(tool.IsAlive());
    const auto& left = world->GetStash<UnitEquipmentComponent>().Get(unit);
    EXPECT_TRUE(left.equipmentStorage.empty());
    EXPECT_TRUE(left.equipment.empty());
    EXPECT_EQ(left.previouslyAddedEquipmentIds, std::set<std::string>{"EQ_HELMET"});
    EXPECT_TRUE(world->GetStash<PerformComponent>().Get(unit).availableTools.empty());
    EXPECT_TRUE(unit.IsAlive()) << "the corpse stays until the respawn delay";
}

// Frames after the death frame (frame 0) at which things happen.
struct Timeline {
    // -1 means not seen yet. The first frame that fits fills a field and later ones leave it
    // alone.
    int reviveBegins = -1;
    int corpseHandedOver = -1;
    int spawned = -1;
    int flagsCleared = -1;
};

// Nine frames of 0.25 s make 2.25 s, the first total above 0.5 + 1 + 0.5 = 2 s. A timer that
// counts from frame 1 passes it in frame 9, when the corpse is handed over, and one that counts
// from frame 2 in frame 10, when the spawn happens. With zeros the first 0.25 s is enough, which
// gives frames 1 and 2. The flags go one frame after the spawn.
TEST_F(PlayerDeathWorld, TheReviveRunsInItsFramesAndClearsTheFlagsOnlyAfterTheNewUnit) {
    struct Case {
        const char* name;
        float hide, hidePhase, between, show;
        Timeline expected;
    };
    // 0.25 s frames; the death timer starts the frame after the death, the revive timer one later,
    // and both compare with "greater than".
    const Case cases[] = {
        {"0.5, 1, 0.5 and 1 s", 0.5f, 1, 0.5f, 1, {1, 9, 10, 11}},
        {"all four at 0", 0, 0, 0, 0, {1, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->hideDelay = c.hide;
        settings->hidePhaseDuration = c.hidePhase;
        settings->delayBetweenPhases = c.between;
        settings->showPhaseDuration = c.show;
        unit = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(unit, {});
        world->GetStash<ControlledByPlayer>().Set(unit, {});
        Kill();
        Frame();
        const int death = frame;
        spawnedAt = -1;
        Timeline seen;
        for (int i = 1; i <= 14; ++i) {
            Frame();
            if (seen.reviveBegins < 0 && Holds<AwaitReviveFlag>(team)) {
                seen.reviveBegins = frame - death;
                auto& invincibility = world->GetStash<Combat::TemporaryInvincibility>().Get(team);
                // The invincibility spans the whole revive: 0.5 + 1 + 0.5 + 1 = 3 s in the first
                // case.
                EXPECT_FLOAT_EQ(invincibility.time, c.hide + c.hidePhase + c.between + c.show);
                // The count is shared by both cases, so reading 1 again in the second shows that
                // the first revive gave its hold back.
                EXPECT_EQ(reloads->held, 1);
            }
            // Either sign counts as handed over. The life check comes first, so a unit that is
            // already gone is not asked for its flag.
            if (seen.corpseHandedOver < 0 && (!unit.IsAlive() || Holds<ShouldDestroyUnitFlag>(unit))) {
                seen.corpseHandedOver = frame - death;
            }
            if (seen.flagsCleared < 0 && seen.reviveBegins >= 0 && !Holds<PlayerDiedFlag>(team)) {
                seen.flagsCleared = frame - death;
                EXPECT_FALSE(Holds<AwaitReviveFlag>(team));
            }
        }
        seen.spawned = spawnedAt - death;
        EXPECT_EQ(seen.reviveBegins, c.expected.reviveBegins);
        EXPECT_EQ(seen.corpseHandedOver, c.expected.corpseHandedOver);
        EXPECT_EQ(seen.spawned, c.expected.spawned);
        EXPECT_EQ(seen.flagsCleared, c.expected.flagsCleared);
        EXPECT_GT(seen.flagsCleared, seen.spawned);
        // Settles this case: the next one must read the time set by its own revive, and the
        // fade-out and the fade-in after it are ended in turn so that neither is left running.
        world->GetStash<Combat::TemporaryInvincibility>().Remove(team);
        fade->Finish();
        for (int i = 0; i < 3; ++i) {
            Frame();
            fade->Finish();
        }
    }
}

// Two teams are flagged at once. EXPECT_NE on two bools means that exactly one revive has begun
// after the first frame, whichever it is; the other follows in the second.
TEST_F(PlayerDeathWorld, AReviveBeginsOnePerUpdate) {
    const Entity second = world->CreateEntity();
    world->GetStash<PlayerComponent>().Set(second, {});
    world->GetStash<PlayerDiedFlag>().Set(team, {});
    world->GetStash<PlayerDiedFlag>().Set(second, {});
    Frame();
    EXPECT_NE(Holds<AwaitReviveFlag>(team), Holds<AwaitReviveFlag>(second));
    Frame();
    EXPECT_TRUE(Holds<AwaitReviveFlag>(team));
    EXPECT_TRUE(Holds<AwaitReviveFlag>(second));
}

// The load is held back until frame 12, so the spawn comes in frame 12 instead of 10 and the flags
// go in 13. That makes frame 11 a time of waiting and frame 14 a time after the clearing. The
// fade-in must come once in all four cases.
TEST_F(PlayerDeathWorld, EachReviveFadesInOnceWhateverFrameItsFadeOutEnds) {
    struct Case {
        const char* name;
        int fadeOutEndsAfter;  // frames after the death frame
    };
    const Case cases[] = {
        {"before the corpse is handed over", 4},
        {"in the frame the new unit may be created", 9},
        {"while the creation waits for the load", 11},
        {"after the revive's flags are cleared", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fade->calls.clear();
        unit = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(unit, {});
        Kill();
        Frame();
        loaded = false;
        for (int i = 1; i <= 18; ++i) {
            if (i == 12) {
                loaded = true;
            }
            // The counts make sure that Finish() hits the fade-out; once a fade-in has begun,
            // running belongs to that one.
            if (i == c.fadeOutEndsAfter && fade->Count("out") == 1 && fade->Count("in") == 0) {
                fade->Finish();
            }
            Frame();
        }
        EXPECT_EQ(fade->Count("out"), 1);
        EXPECT_EQ(fade->Count("in"), 1);
        // A fade left running could get the next case's fade-out refused as a duplicate, so this
        // one is ended and given two frames to go.
        fade->Finish();
        Frame();
        Frame();
        world->GetStash<Combat::TemporaryInvincibility>().Remove(team);
    }
}

// A foreign fade-out starts before the death and is not finished in this test, so the revive's own
// request meets it. The 16 frames after the death reach past frame 11, where the flags are
// cleared, so a fade-in would have had its chance.
TEST_F(PlayerDeathWorld, AFadeOutRefusedAsADuplicateYieldsNoFadeIn) {
    const Entity running = world->CreateEntity();
    world->GetStash<Ui::ScreenFadeComponent>().Set(running, {}).isFadeOut = true;
    Frame();
    Kill();
    Frame();
    for (int i = 0; i < 16; ++i) {
        Frame();
    }
    EXPECT_EQ(fade->Count("out"), 1) << "the revive's own fade-out was refused";
    EXPECT_EQ(fade->Count("in"), 0);
}

// Uses a world of its own with the respawn system alone and an empty repository. The failure is
// expected in the log and not as an exception out of RunFrame(). The settings have to be fetched
// before the first change, or the team would be left with a flag or a reload hold.
TEST_F(PlayerDeathWorld, ARespawnWithoutItsSettingsFailsNamingThem) {
    auto empty = std::make_shared<App::ModelsRepository>();
    auto w = Testing::MakeWorld();
    auto group = w->CreateSystemsGroup();
    group->AddSystem(std::make_shared<PlayerRespawnSystem>(empty, reloads));
    w->AddSystemsGroup(0, group);
    const Entity died = w->CreateEntity();
    w->GetStash<PlayerDiedFlag>().Set(died, {});
    w->Commit();
    Kestrel::Testing::LogCapture log;
    Testing::RunFrame(*w);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "PlayerRespawnSettings"));
    EXPECT_FALSE(w->GetStash<AwaitReviveFlag>().Has(died)) << "nothing half-begun";
    EXPECT_EQ(reloads->held, 0);
    // TearDown() disposes of the fixture's world only, so this one is ended here.
    w->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
