/*
 * Runs the systems that refuse travel home and checks which locks stand, how long they linger and
 * which hint is shown. LockRig takes the lock table, Start pushes the systems, and a test then
 * switches a cause on the player, steps frames and reads the single locker component. The
 * condition lock works differently: it is an entity of its own with a handler, loaded from the
 * home record and saved back to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/battle/BattleState.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretSeat.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/exploration/HomeExplorationTestSupport.h"
#include "home/exploration/HomeTransitionLockSystems.h"
#include "home/settings/HomeSettings.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/LogCapture.h"
#include "units/player/PlayerComponents.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/CobbleWorld.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;
using Type = HomeLocationTransitionLockType;
using Kestrel::Engine::LocalizedString;

// A condition whose blueprint cannot be prepared.
class FailingConditionData final : public Ecs::Conditions::BaseConditionData {
public:
    // The failure travels inside the returned task and is not thrown by the call, so the loading
    // system meets it when it takes the result.
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator>, Kestrel::CancellationToken) const override {
        return Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>::FromException(
            std::make_exception_ptr(Kestrel::InvalidOperationException("no blueprint")));
    }
};

// An empty entry gives a truly empty string and not a key with a blank entry, so IsEmpty is true
// for a lock that has no hint.
LocalizedString Hint(const std::string& entry) { return entry.empty() ? LocalizedString() : LocalizedString{"Train", entry}; }

class LockRig {
public:
    // The lock table, in priority order.
    explicit LockRig(std::vector<EditorLockData> locks, float duration = 3) {
        // The systems get this same settings object in Start. Conditions can therefore still be
        // added to it between the constructor and Start, as some tests do.
        settings->unlock.duration = duration;
        settings->unlock.editorLockData = std::move(locks);
    }
    ~LockRig() {
        // Systems leave before the world is disposed, and they are popped only if Start pushed
        // them.
        if (pushed) {
            cobble->PopSystems();
        }
        world->Dispose();
    }

    // handlers: with the handler framework that performs the met unlock conditions.
    void Start(bool handlers = true) {
        auto factory = std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // Loading stands first, so the condition lock's entity exists from the first frame on.
        builder.Update(std::make_shared<HomeLocationConditionLoadingSystem>(settings, factory, states,
                                                                            Kestrel::CancellationToken{}));
        // Without these three systems nothing performs the handler, so the lock stays just as
        // loading left it and can be examined.
        if (handlers) {
            builder.Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                .Update(std::make_shared<Ecs::Handlers::HandlerPerformSystem>())
                .Update(std::make_shared<Ecs::Actions::UnlockSystem>());
        }
        auto group = builder.Update(std::make_shared<HomeLocationTransitionLockSystem>())
                         .Update(std::make_shared<HomeLocationTransitionLockManagementSystem>(settings))
                         .Late(std::make_shared<Ecs::Handlers::HandlerSerializationSystem>())
                         .Late(std::make_shared<HomeLocationConditionSerializationSystem>(states))
                         .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                         .Build();
        cobble->PushSystems(group);
        pushed = true;
    }
    Entity Player() {
        const Entity entity = world->CreateEntity();
        world->GetStash<Units::PlayerUnit>().Set(entity, {});
        world->Commit();
        return entity;
    }
    template <class T>
    void Set(Entity entity, bool on) {
        if (on) {
            world->GetStash<T>().TryAdd(entity);
        } else {
            world->GetStash<T>().Remove(entity);
        }
        // Committed at once, so the change counts in the very next frame.
        world->Commit();
    }
    void Frame(float dt = 0.5f) { RunFrame(*world, dt); }
    const HomeLocationTransitionLocker& Locker() {
        return world->GetStash<HomeLocationTransitionLocker>().Get(world->Filter().With<HomeLocationTransitionLocker>().Build().First());
    }
    Entity ConditionLock() { return world->Filter().With<HomeLocationConditionLock>().Build().First(); }
    template <class T>
    int Count() {
        int count = 0;
        for (Entity entity : world->Filter().With<T>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }

    // The world is declared before the cobble that is built from it; swapping them would hand over
    // an empty pointer.
    std::shared_ptr<World> world = MakeWorld("Locks");
    std::shared_ptr<HomeSettings> settings = std::make_shared<HomeSettings>();
    std::shared_ptr<HomeStateStore> states = std::make_shared<HomeStateStore>();
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    bool pushed = false;
};

std::vector<EditorLockData> EveryType(float battleDelay = 3) {
    // The flag before the last number says whether a lock uses its own delay. Here that is the
    // battle lock alone; the others have it off and linger for the shared unlock duration, 3 s by
    // default, even though their own number is 0.
    return {{Type::MissingPlayer, Hint("MISSING"), false, 0}, {Type::Condition, Hint("CONDITION"), false, 0},
            {Type::BattleState, Hint("BATTLE"), true, battleDelay}, {Type::Chased, Hint("CHASED"), false, 0},
            {Type::Interaction, Hint("INTERACTION"), false, 0}, {Type::Turret, Hint("TURRET"), false, 0}};
}

TEST(HomeTransitionLocksTest, ALockLingersItsDelayAfterItsCauseAndAReturningCauseRestoresTheFullDelay) {
    LockRig rig(EveryType(3));
    rig.Start();
    const Entity player = rig.Player();
    // Two frames let the condition lock load and open, so that later checks see the battle lock
    // alone.
    rig.Frame();
    rig.Frame();
    ASSERT_FALSE(rig.Locker().IsLocked()) << "no conditions and every cause off";

    rig.Set<Combat::InBattleStateFlag>(player, true);
    rig.Frame();
    EXPECT_TRUE(rig.Locker().Has(Type::BattleState));
    rig.Set<Combat::InBattleStateFlag>(player, false);
    // The release frame arms the countdown; 3 s at 0.5 s a frame end it in the 6th frame after.
    rig.Frame();
    // The countdown starts at 3 s and loses 0.5 s a frame: 0.5 s is left after the fifth frame, so
    // the lock still stands, and the sixth ends it.
    for (int i = 0; i < 5; ++i) {
        rig.Frame();
        EXPECT_TRUE(rig.Locker().Has(Type::BattleState)) << "frame " << i;
    }
    rig.Frame();
    EXPECT_FALSE(rig.Locker().IsLocked()) << "about 3 s after the battle";

    rig.Set<Combat::InBattleStateFlag>(player, true);
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(player, false);
    rig.Frame();
    rig.Frame();
    rig.Frame();
    // By now two frames have used 1 s of the 3. If the remaining 2 s were kept after the return,
    // the lock would end in the fourth frame of the loop below, so five locked frames prove a full
    // restart.
    rig.Set<Combat::InBattleStateFlag>(player, true);
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(player, false);
    rig.Frame();
    for (int i = 0; i < 5; ++i) {
        rig.Frame();
        EXPECT_TRUE(rig.Locker().Has(Type::BattleState)) << "re-entered: full delay again, frame " << i;
    }
    rig.Frame();
    EXPECT_FALSE(rig.Locker().IsLocked());
}

TEST(HomeTransitionLocksTest, TheHintIsTheEarliestListedActiveLockWithAHint) {
    // Positions: 0 missing player, 1 battle, 2 turret (no hint), 3 condition, 4 chased, 5 interaction.
    LockRig rig({{Type::MissingPlayer, Hint("MISSING"), false, 0}, {Type::BattleState, Hint("BATTLE"), true, 0.4f},
                 {Type::Turret, Hint(""), false, 0}, {Type::Condition, Hint("CONDITION"), false, 0},
                 {Type::Chased, Hint("CHASED"), true, 1.4f}, {Type::Interaction, Hint("INTERACTION"), false, 0}},
                0);
    rig.Start();
    const Entity player = rig.Player();
    rig.Frame();
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(player, true);
    rig.Set<Combat::IsChasedFlag>(player, true);
    rig.Frame();
    EXPECT_EQ(rig.Locker().highestPriorityLockHint, Hint("BATTLE"));
    rig.Set<Combat::InBattleStateFlag>(player, false);
    rig.Set<Combat::IsChasedFlag>(player, false);
    // This frame arms both delays. The next one takes 0.5 s, which ends the battle lock's 0.4 s
    // and leaves the chase lock 0.9 s of its 1.4. Both delays fall between frame steps, so no
    // check depends on hitting zero exactly.
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(rig.Locker().Has(Type::BattleState));
    EXPECT_EQ(rig.Locker().highestPriorityLockHint, Hint("CHASED")) << "the later one once the first ends";
    // The chase lock goes from 0.9 s to 0.4 s here and runs out in the following frame.
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(rig.Locker().IsLocked());
    EXPECT_TRUE(rig.Locker().highestPriorityLockHint.IsEmpty());

    // Only a lock without a hint: locked, no hint.
    rig.Set<Combat::PreparationProgress>(player, true);
    rig.Frame();
    EXPECT_TRUE(rig.Locker().IsLocked());
    EXPECT_TRUE(rig.Locker().highestPriorityLockHint.IsEmpty());
}

TEST(HomeTransitionLocksTest, WithoutAPlayerOnlyTheMissingPlayerLockIsRequestedAndOthersKeepCounting) {
    LockRig rig(EveryType(1));
    // A failed preparation leaves the condition lock open, which keeps it out of this test.
    rig.settings->unlock.conditions = {std::make_shared<FailingConditionData>()};
    rig.Start();
    const Entity player = rig.Player();
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(player, true);
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(player, false);
    rig.Frame();  // the battle lock counts down from here
    // The battle lock has its full 1 s left when the player goes. The first frame without the
    // player leaves 0.5 s and the second ends it, while the missing-player lock is requested anew
    // in both.
    rig.world->DisposeEntity(player);
    rig.world->Commit();
    rig.Frame();
    EXPECT_TRUE(rig.Locker().Has(Type::MissingPlayer));
    EXPECT_TRUE(rig.Locker().Has(Type::BattleState));
    rig.Frame();
    EXPECT_FALSE(rig.Locker().Has(Type::BattleState)) << "a countdown goes on without the player";
    EXPECT_TRUE(rig.Locker().Has(Type::MissingPlayer));
}

TEST(HomeTransitionLocksTest, TheConditionLockIsNotRequestedBeforeThePlayerExists) {
    LockRig rig(EveryType());
    rig.Start();
    // Makes the condition lock's entity, which the next step needs in order to mark it locked.
    rig.Frame();
    // An unmet condition lock, as a saved unperformed one with conditions would be.
    rig.Set<Ecs::Actions::IsLocked>(rig.ConditionLock(), true);
    rig.Frame();
    EXPECT_TRUE(rig.Locker().Has(Type::MissingPlayer));
    // The entity is marked locked, yet the lock is not requested while there is no player. It
    // appears in the first frame that has one.
    EXPECT_FALSE(rig.Locker().Has(Type::Condition));
    rig.Player();
    rig.Frame();
    EXPECT_TRUE(rig.Locker().Has(Type::Condition));
    // The missing-player lock lingers for the shared 3 s after the player appears, and it stands
    // before the condition lock in the table.
    EXPECT_EQ(rig.Locker().highestPriorityLockHint, Hint("MISSING")) << "still counting down, listed first";
}

TEST(HomeTransitionLocksTest, ALockTypeMissingFromTheSettingsIsReportedOnceNamingItAndStillLocks) {
    LockRig rig({{Type::MissingPlayer, Hint("MISSING"), false, 0}});
    rig.Start();
    rig.Player();
    rig.Frame();
    rig.Set<Combat::InBattleStateFlag>(rig.world->Filter().With<Units::PlayerUnit>().Build().First(), true);
    // Capturing starts after the setup frame, so the count below covers just the two frames in
    // which the battle lock is requested.
    Kestrel::Testing::LogCapture log;
    rig.Frame();
    rig.Frame();
    int reports = 0;
    for (const auto& entry : log.Entries()) {
        reports += entry.message.find("no lock data for BattleState") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    // A type without data has neither hint nor delay, but its cause still blocks travel for as
    // long as it holds.
    EXPECT_TRUE(rig.Locker().Has(Type::BattleState)) << "travel stays refused";
}

TEST(HomeTransitionLocksTest, TheConditionLockFollowsTheSavedHandlerState) {
    struct Case {
        const char* name;
        bool hasHome;
        bool savedPerformed;
        bool failing;
        bool lockedAfterLoad;
    };
    // A lock starts locked unless the saved handler was already performed or the conditions could
    // not be prepared. With no home record the load creates one, except when it fails.
    const Case cases[] = {
        {"a fresh game creates the home record", false, false, false, true},
        {"a saved unperformed lock", true, false, false, true},
        {"a saved performed lock is never locked again", true, true, false, false},
        {"a failed preparation leaves the lock open", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        LockRig rig(EveryType());
        if (c.failing) {
            rig.settings->unlock.conditions = {std::make_shared<FailingConditionData>()};
        }
        if (c.hasHome) {
            rig.states->home = std::make_shared<Stages::HomeStageState>();
            auto saved = std::make_shared<Cobbleton::World::HandlerState>();
            saved->id = "LOC_HOME";
            saved->isPerformed = c.savedPerformed;
            rig.states->home->lockHandlerState = saved;
        }
        // The table has no conditions for the lock in three of the cases, so with the handler
        // systems running it would be opened again and the loaded state could not be seen.
        rig.Start(false);
        rig.Frame();
        const Entity lock = rig.ConditionLock();
        // The loading mark has to go after a failure too, because a lock still marked as loading
        // would hold back the stage.
        EXPECT_FALSE(rig.world->GetStash<Stages::IsLoadingFlag>().Has(lock)) << "the stage can activate";
        EXPECT_EQ(rig.world->GetStash<Ecs::Actions::IsLocked>().Has(lock), c.lockedAfterLoad);
        if (c.failing) {
            EXPECT_EQ(rig.states->home, nullptr);
            EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Условия перехода домой не подготовлены"));
            // A failed load leaves no home record, so the checks below have nothing to read.
            continue;
        }
        ASSERT_NE(rig.states->home, nullptr);
        ASSERT_NE(rig.states->home->lockHandlerState, nullptr);
        EXPECT_EQ(rig.states->home->lockHandlerState->id, "LOC_HOME");
        // The handler is reached through the lock that owns it, which also checks the link between
        // the two.
        const Entity handler = rig.world->GetStash<Ecs::Handlers::HandlerOwnerComponent>().Get(lock).handlers.at(0);
        // The performed state must pass from the record to the handler entity, or a lock opened in
        // an earlier session would be performed a second time.
        EXPECT_EQ(rig.world->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Has(handler), c.savedPerformed);
        EXPECT_EQ(rig.world->GetStash<Ecs::Handlers::HandlerComponent>().Get(handler).id, "LOC_HOME");
    }
}

TEST(HomeTransitionLocksTest, MetConditionsUnlockAndTheLockIsSavedPerformed) {
    LockRig rig(EveryType());
    rig.Start();
    rig.Player();
    // Opening takes several steps: loading, finding the conditions met, performing the handler,
    // unlocking and writing the record late in the frame. Four frames leave room for all of them,
    // whichever frame each falls in.
    for (int i = 0; i < 4; ++i) {
        rig.Frame();
    }
    EXPECT_FALSE(rig.world->GetStash<Ecs::Actions::IsLocked>().Has(rig.ConditionLock())) << "no conditions: met at once";
    ASSERT_NE(rig.states->home->lockHandlerState, nullptr);
    // The saved flag is what the next load reads to keep the lock open, so unlocking the entity
    // alone would not be enough.
    EXPECT_TRUE(rig.states->home->lockHandlerState->isPerformed);
    EXPECT_EQ(rig.states->home->lockHandlerState->id, "LOC_HOME");
}

}  // namespace
}  // namespace Cobbleton::Testing
