/*
 * Checks countdown timers kept as components: how they start, restart, pause, finish and make up
 * for time spent away from the application. A fake focus service raises the return event with the
 * time away, the focus system passes it on to the timers in the next update, and the timer system
 * then takes off the frame's time and marks finished timers. The tests drive phases by hand with
 * chosen frame lengths, so each remaining time can be worked out exactly. One-frame markers last
 * until the cleanup phase.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "WorldTestSupport.h"
#include "core/lifecycle/IFocusService.h"
#include "support/FrameHarness.h"
#include "world/CobbleWorld.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerFocusSyncSystem.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using namespace Ecs::Timers;

// Hands out its own event members, so a test that raises them reaches whatever the system
// subscribed to.
class FakeFocusService final : public Kestrel::IFocusService {
public:
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}

    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

// The stage's timer systems in their order, on a world of their own.
class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The focus system comes first, so time away is taken off before the timer system looks
        // for finished timers in the same update.
        builder.Update(std::make_shared<TimerFocusSyncSystem>(focus)).Update(std::make_shared<TimerSystem>());
        group = builder.Build();
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(group);
        // A frame of zero length lets the group join without any time passing.
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    TimerAspect Aspect(Entity entity) { return world->GetAspectFactory<TimerAspect>().Get(entity); }
    template <class T>
    bool Has(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }
    // The update phase alone, so that the cleanup's one-frame markers can still be seen.
    void Update(float deltaTime) { world->Update(deltaTime); }

    std::shared_ptr<FakeFocusService> focus = std::make_shared<FakeFocusService>();
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
};

TEST(TimerTest, NormalizedTimeOfATimerWithoutDurationIsOneNotNaN) {
    // With a duration of zero the plain formula would divide 0 by 0, which is NaN in floating
    // point.
    EXPECT_FLOAT_EQ(Timer(0).NormalizedTime(), 1);
    EXPECT_FLOAT_EQ(Timer(-5).NormalizedTime(), 1);
    // 3 of 10 remain, so 1 - 3 / 10 = 0.7 has passed.
    EXPECT_FLOAT_EQ(Timer(3, 10).NormalizedTime(), 0.7f);
}

TEST_F(TimersTest, StartAndRestartCases) {
    struct Case {
        const char* name;
        std::optional<Timer> before;  // none: the entity has no timer
        bool restart;                 // StartTimer(duration) otherwise
        float duration;
        float remainder;
        float time;
        float remainTime;
        bool finishesNextUpdate;
    };
    const Case cases[] = {
        {"start 0", std::nullopt, false, 0, 0, 0, 0, true},
        {"start -5", std::nullopt, false, -5, 0, 0, 0, true},
        {"start 4", std::nullopt, false, 4, 0, 4, 4, false},
        {"restart (0, 3) of 10", Timer(10), true, 0, 3, 10, 3, false},
        {"restart (8, 0) of 10", Timer(2, 10), true, 8, 0, 8, 8, false},
        {"restart (0, 0) without timer", std::nullopt, true, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity entity = world->CreateEntity();
        if (c.before) {
            world->GetStash<Timer>().Set(entity, *c.before);
            // Marked as finished beforehand, so the check after Restart shows that it clears the
            // flag.
            world->GetStash<TimerFinishedFlag>().Add(entity);
        }
        TimerAspect aspect = Aspect(entity);
        if (c.restart) {
            aspect.Restart(c.duration, c.remainder);
        } else {
            aspect.StartTimer(c.duration);
        }
        EXPECT_FLOAT_EQ(aspect.Timer().time, c.time);
        EXPECT_FLOAT_EQ(aspect.Timer().remainTime, c.remainTime);
        // Even a timer of zero length is not finished by starting it; the next update does that,
        // so the finish marker appears in an ordinary frame.
        EXPECT_FALSE(aspect.IsFinished());
        EXPECT_TRUE(Has<TimerStartedFrame>(entity));
        Update(0.1f);
        EXPECT_EQ(aspect.IsFinished(), c.finishesNextUpdate);
        EXPECT_EQ(Has<TimerFinishedFrame>(entity), c.finishesNextUpdate);
        // The remaining phases are run singly, because a whole frame would include another update
        // and count the timer down again.
        world->LateUpdate(0.1f);
        world->CleanupUpdate(0.1f);
        EXPECT_FALSE(Has<TimerStartedFrame>(entity));
        EXPECT_FALSE(Has<TimerFinishedFrame>(entity));
    }
}

TEST_F(TimersTest, AFinishedTimerStopsCountingUntilRestarted) {
    const Entity entity = world->CreateEntity();
    TimerAspect aspect = Aspect(entity);
    aspect.StartTimer(0.15f);
    Update(0.1f);
    Update(0.1f);
    EXPECT_TRUE(aspect.IsFinished());
    EXPECT_NEAR(aspect.Timer().remainTime, -0.05f, 1e-5f);  // not clamped
    // Once finished, the timer is left at 0.15 - 0.1 - 0.1 = -0.05; without the stop this update
    // would take it to -0.15.
    Update(0.1f);
    EXPECT_NEAR(aspect.Timer().remainTime, -0.05f, 1e-5f);
    // Zeros bring back the full 0.15 from the kept duration, so the next update leaves 0.05.
    aspect.Restart(0, 0);
    Update(0.1f);
    EXPECT_FALSE(aspect.IsFinished());
    EXPECT_NEAR(aspect.Timer().remainTime, 0.05f, 1e-5f);
}

TEST_F(TimersTest, TimeAwayFinishesATimerInTheFrameOfTheReturn) {
    const Entity entity = world->CreateEntity();
    TimerAspect aspect = Aspect(entity);
    aspect.StartTimer(100);
    focus->regained.Raise(70);
    focus->regained.Raise(50);  // returns before the next update add up
    Update(0.5f);
    EXPECT_TRUE(Has<TimerRegainedFrame>(entity));
    EXPECT_TRUE(Has<TimerFinishedFrame>(entity));
    EXPECT_TRUE(aspect.IsFinished());
    // 100 - 70 - 50 - 0.5 = -20.5: both returns and the frame's own time are taken off in one
    // update.
    EXPECT_NEAR(aspect.Timer().remainTime, -20.5f, 1e-4f);
    // Taken once only.
    const Entity later = world->CreateEntity();
    Aspect(later).StartTimer(10);
    RunFrame(*world, 0.5f);
    // Only the frame is taken off, 10 - 0.5. Had the 120 seconds been kept, this timer would be
    // far below zero.
    EXPECT_NEAR(Aspect(later).Timer().remainTime, 9.5f, 1e-5f);
}

TEST_F(TimersTest, APausedTimerLosesNeitherFramesNorTimeAway) {
    const Entity entity = world->CreateEntity();
    TimerAspect aspect = Aspect(entity);
    aspect.StartTimer(10);
    Update(1);
    aspect.Pause();
    RunFrame(*world, 0);  // the filters see the pause
    focus->regained.Raise(120);
    Update(1);
    EXPECT_TRUE(aspect.IsPaused());
    EXPECT_FALSE(Has<TimerRegainedFrame>(entity));
    EXPECT_FLOAT_EQ(aspect.Timer().remainTime, 9);
    aspect.Unpause();
    // A zero-length frame again, so the filters take the timer back in before time counts.
    RunFrame(*world, 0);
    Update(1);
    // 9 - 1 = 8: the time away during the pause is dropped for good, not held back until the timer
    // goes on.
    EXPECT_FLOAT_EQ(aspect.Timer().remainTime, 8);
}

TEST_F(TimersTest, RemovedFromTheFocusServiceWithItsGroup) {
    cobble->RemoveSystems(group);
    // The focus service outlives the group, so a handler left behind could be called for a system
    // that is no longer in use.
    EXPECT_EQ(focus->regained.Count(), 0u);
}

TEST_F(TimersTest, StartTimeDateIsNowMinusTheTimeRun) {
    Kestrel::Testing::FrameHarness frames;
    const auto now = frames.loop.Time().UtcNow();
    const Entity entity = world->CreateEntity();
    // 45 of 60 seconds remain, so 15 have run and the start lies 15 seconds before now.
    world->GetStash<Timer>().Set(entity, Timer(45, 60));
    const auto serialization = world->GetAspectFactory<TimerSerializationAspect>().Get(entity);
    EXPECT_EQ(serialization.GetStartTimeDate(), now - std::chrono::seconds(15));
    const auto none = world->GetAspectFactory<TimerSerializationAspect>().Get(world->CreateEntity());
    EXPECT_FALSE(none.HasTimer());
    // Without a timer the result is the zero time point, so callers have to ask HasTimer to tell
    // it from a real date.
    EXPECT_EQ(none.GetStartTimeDate().time_since_epoch().count(), 0);
}

}  // namespace
}  // namespace Cobbleton::Testing
