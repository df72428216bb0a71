/*
 * Runs UnitSleepSystem in a small world and counts the frames between a wake request and the
 * AwokenFlag. A test creates a unit whose "awake" clip has a chosen duration, sets the request
 * flag, and steps frames of a fixed length until the unit is awoken. The expected counts pin down
 * the order inside a frame: elapsed time is compared with the duration before the frame's time is
 * added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/LogCapture.h"
#include "units/fsm/UnitSleep.h"
#include "world/WorldTestSupport.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {
namespace {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

class UnitSleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<UnitSleepSystem>());
        world->AddSystemsGroup(0, group);
        // One frame without units, so that the group has joined the world before a test starts
        // counting.
        Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // With withTiming false the unit still carries the timings component, but without an "awake"
    // entry.
    Entity Unit(float awakeDuration, bool withTiming = true) {
        const Entity unit = world->CreateEntity();
        AnimatorClipTimings timings;
        if (withTiming) {
            timings.baseTimings["awake"] = {"awake", awakeDuration, 0};
        }
        world->GetStash<AnimatorClipTimings>().Set(unit, std::move(timings));
        return unit;
    }
    // Frames until the unit is awoken (a cap keeps a broken count from hanging the test).
    int FramesToAwake(Entity unit, float deltaTime = 0.02f) {
        world->GetStash<ShouldAwakeFlag>().Set(unit, {});
        for (int frame = 1; frame <= 100; ++frame) {
            Testing::RunFrame(*world, deltaTime);
            if (world->GetStash<AwokenFlag>().Has(unit)) {
                return frame;
            }
        }
        // No expected count is negative, so running into the cap fails the comparison.
        return -1;
    }

    std::shared_ptr<Kestrel::Ecs::World> world;
};

TEST_F(UnitSleepTest, WakingLastsTheClipAndTheTestComesBeforeTheCount) {
    struct Case {
        float duration;
        int frames;
    };
    // Frame 1 starts the process; each later frame tests, then adds 0.02 s.
    const Case cases[] = {{0, 2}, {0.02f, 3}, {0.05f, 5}};
    // For 0.05 s, frame 1 starts the process, frames 2 to 4 find 0, 0.02 and 0.04 and add to them,
    // and frame 5 finds 0.06 and wakes the unit. For 0.02 s, frame 3 finds exactly 0.02, which is
    // enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        const Entity unit = Unit(c.duration);
        EXPECT_EQ(FramesToAwake(unit), c.frames);
        EXPECT_FALSE(world->GetStash<AwakeProcess>().Has(unit));
    }
}

// The first frame starts the process and the next two add 0.02 s each, giving 0.04. After the
// second request the frames find 0, 0.02, 0.04 and 0.06, so the unit wakes on the fourth, one
// frame sooner than from a fresh start.
TEST_F(UnitSleepTest, ASecondRequestWhileWakingStartsAgainAndBothRequestsAreServed) {
    const Entity unit = Unit(0.05f);
    world->GetStash<ShouldAwakeFlag>().Set(unit, {});
    world->GetStash<FallAsleepFlag>().Set(unit, {});
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<FallAsleepFlag>().Has(unit));
    EXPECT_FLOAT_EQ(world->GetStash<AwakeProcess>().Get(unit).time01, 0.04f);
    // Restarted from 0; the running process is already counted in the request's own frame.
    EXPECT_EQ(FramesToAwake(unit), 4);
}

TEST_F(UnitSleepTest, AUnitWithoutTheClipWakesAsWithZeroSecondsAndIsLoggedOnce) {
    Kestrel::Testing::LogCapture log;
    const Entity unit = Unit(0, false);
    EXPECT_EQ(FramesToAwake(unit), 2);
    // The flag of the first waking would otherwise still be there to end the second count on its
    // first frame.
    world->GetStash<AwokenFlag>().Remove(unit);
    EXPECT_EQ(FramesToAwake(unit), 2);
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        // The comparison adds 1 for a message with the quoted key and 0 for others, so two wakings
        // must leave a single such line.
        lines += entry.message.find("\"awake\"") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace Cobbleton::Units
