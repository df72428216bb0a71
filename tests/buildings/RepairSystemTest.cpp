/*
 * Steps a broken object through its repair, from request to countdown to completion, in a world
 * holding just the repair and timer systems. Broken puts the request on together with the broken
 * data, so the next update starts a Timer from those seconds. When the timer step has flagged the
 * end, the following update swaps the broken and timer components for a completion frame and a
 * build feedback. Tests that look at start or completion components call Update and EndFrame
 * apart, because the end of the frame clears them; the others run whole frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/repair/RepairSystem.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Testing {
namespace {

using Buildings::BrokenObjectComponent;
using Buildings::RepairCompleteFrame;
using Buildings::RepairRequest;
using Buildings::RepairStartFrame;
using Ecs::Timers::Timer;

// The repair before the timer step, as both stage lists run them.
class RepairSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order shows in the numbers below: a countdown started by the repair step is moved by
        // the timer step of the same update, while a countdown that ends there is seen by the
        // repair step one update later.
        builder.Update(std::make_shared<Buildings::RepairSystem>()).Update(std::make_shared<Ecs::Timers::TimerSystem>());
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // The request goes on with the broken component, so the countdown starts at the next update
    // without a further call. The arguments are the remaining seconds first, then the total.
    Entity Broken(float remainTime, float totalTime, const std::string& id = "WS") {
        const Entity entity = world->CreateEntity();
        world->GetStash<Stages::WorldObjectComponent>().Set(entity, {id, id + "_1"});
        world->GetStash<BrokenObjectComponent>().Set(entity, {remainTime, totalTime});
        world->GetStash<RepairRequest>().Set(entity, {});
        return entity;
    }
    template <class T>
    bool Has(Entity entity) {
        return world->GetStash<T>().Has(entity);
    }
    Timer& TimerOf(Entity entity) { return world->GetStash<Timer>().Get(entity); }
    // Update alone, so the frame's one-frame components can be seen; then the rest of the frame.
    void Update(float deltaTime) { world->Update(deltaTime); }
    void EndFrame() {
        world->LateUpdate(0);
        world->CleanupUpdate(0);
    }
    // Counts just the feedbacks of the Build type, so feedback of another type would not disturb
    // the expected numbers.
    int Feedbacks() {
        int count = 0;
        auto& feedback = world->GetStash<Audio::PlayFeedbackFrame>();
        for (const Entity entity : world->Filter().With<Audio::PlayFeedbackFrame>().Build()) {
            count += feedback.Get(entity).type == Audio::FeedbackActionType::Build ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
};

// The larger of the two seconds becomes the length, and a remainder of 0 means nothing has run
// yet. So 30 of 120 begins with 90 of 120 elapsed, a progress of 0.75, while 200 of 120 becomes a
// length of 200 with progress 0.
TEST_F(RepairSystemTest, TheCountdownStartsFromTheComponentsSeconds) {
    struct Case {
        const char* name;
        float remainTime, totalTime;
        float time, remainAfterStart;  // the timer right after its first update of 1 s
        float progressAtStart;
    };
    const Case cases[] = {
        {"0 of 120 runs the whole total", 0, 120, 120, 119, 0},
        {"30 of 120 starts at three quarters", 30, 120, 120, 29, 0.75f},
        {"90 without a total takes 90 as the total", 90, 0, 90, 89, 0},
        {"a remainder above the total becomes the total", 200, 120, 200, 199, 0},
    };
    // Entities of earlier rows stay in the world and count on; each check reads its own row's
    // entity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity entity = Broken(c.remainTime, c.totalTime);
        // A step of 0 starts the timer without moving it, so the progress read here is the
        // starting one.
        Update(0);
        EXPECT_TRUE(Has<RepairStartFrame>(entity));
        EXPECT_FALSE(Has<RepairRequest>(entity));
        EXPECT_FLOAT_EQ(TimerOf(entity).NormalizedTime(), c.progressAtStart);
        EndFrame();
        EXPECT_FALSE(Has<RepairStartFrame>(entity)) << "one frame only";
        Update(1);
        EXPECT_FLOAT_EQ(TimerOf(entity).time, c.time);
        EXPECT_FLOAT_EQ(TimerOf(entity).remainTime, c.remainAfterStart);
        EndFrame();
        // The object stays broken for as long as the countdown runs.
        EXPECT_TRUE(Has<BrokenObjectComponent>(entity));
    }
}

TEST_F(RepairSystemTest, AFinishedCountdownCompletesInTheNextUpdate) {
    const Entity entity = Broken(0, 0, "TURRET");
    Update(0.1f);  // started; the timer of no length ends in this frame's timer step
    EXPECT_TRUE(Has<Ecs::Timers::TimerFinishedFlag>(entity));
    EXPECT_FALSE(Has<RepairCompleteFrame>(entity));
    EndFrame();
    // The repair step had already run when the flag was set, so it takes this second update to
    // turn the flag into a completion.
    Update(0.1f);
    ASSERT_TRUE(Has<RepairCompleteFrame>(entity));
    EXPECT_EQ(world->GetStash<RepairCompleteFrame>().Get(entity).id, "TURRET");
    EXPECT_FALSE(Has<BrokenObjectComponent>(entity));
    EXPECT_FALSE(Has<Timer>(entity));
    EXPECT_FALSE(Has<Ecs::Timers::TimerFinishedFlag>(entity));
    EXPECT_EQ(Feedbacks(), 1);
    EndFrame();
    EXPECT_FALSE(Has<RepairCompleteFrame>(entity));
    EXPECT_EQ(Feedbacks(), 0);
    // One more frame shows that nothing is left on the entity to trigger a second completion.
    Update(0.1f);
    EndFrame();
    EXPECT_FALSE(Has<RepairCompleteFrame>(entity)) << "completes once";
}

TEST_F(RepairSystemTest, ASecondRequestRestartsFromTheComponentNotTheLiveTimer) {
    const Entity entity = Broken(10, 10);
    RunFrame(*world, 6);
    EXPECT_FLOAT_EQ(TimerOf(entity).remainTime, 4);
    world->GetStash<RepairRequest>().Set(entity, {});
    // The component still says 10 of 10, so the new countdown begins at 10 and this update leaves
    // 9. Going on from the live timer would have left 3.
    Update(1);
    EXPECT_TRUE(Has<RepairStartFrame>(entity));
    EXPECT_FLOAT_EQ(TimerOf(entity).remainTime, 9);
    EndFrame();
}

TEST_F(RepairSystemTest, TwoRepairsEndingInOneFrameCompleteEachWithItsFeedback) {
    const Entity a = Broken(1, 5, "A");
    // With a total of 0 the length is the 0.5 s remainder, so both countdowns run out within the 1
    // s frame below, and both complete in the update after it.
    const Entity b = Broken(0.5f, 0, "B");
    RunFrame(*world, 1);
    Update(0.1f);
    EXPECT_EQ(world->GetStash<RepairCompleteFrame>().Get(a).id, "A");
    EXPECT_EQ(world->GetStash<RepairCompleteFrame>().Get(b).id, "B");
    EXPECT_EQ(Feedbacks(), 2);
    EndFrame();
}

TEST_F(RepairSystemTest, APausedRepairNeverCompletesUntilUnpaused) {
    const Entity entity = Broken(1, 1);
    RunFrame(*world, 0.1f);
    world->GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).Pause();
    // 0.9 s are left at the pause, so any one of these five frames would have ended a running
    // countdown.
    for (int i = 0; i < 5; ++i) {
        RunFrame(*world, 1);
    }
    EXPECT_TRUE(Has<BrokenObjectComponent>(entity));
    world->GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).Unpause();
    RunFrame(*world, 1);
    // Completion needs no time to pass, just an update after the one that ended the countdown.
    Update(0);
    EXPECT_TRUE(Has<RepairCompleteFrame>(entity));
    EndFrame();
}

TEST_F(RepairSystemTest, AnOwnerSetFrameWithoutIdReachesReadersAsEmpty) {
    // A restored object: its owner sets the frame itself, with no id.
    const Entity entity = world->CreateEntity();
    // There is no broken component and no request here, so the repair step has to leave the frame
    // alone during the update; it still lasts one frame like a completion of its own.
    world->GetStash<RepairCompleteFrame>().Set(entity, {});
    Update(0);
    EXPECT_TRUE(world->GetStash<RepairCompleteFrame>().Get(entity).id.empty());
    EndFrame();
    EXPECT_FALSE(Has<RepairCompleteFrame>(entity));
}

}  // namespace
}  // namespace Cobbleton::Testing
