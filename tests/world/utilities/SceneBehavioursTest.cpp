/*
 * Runs three scene components frame by frame: a repeating timer, an observer that passes on
 * trigger contacts, and a component that holds a world rotation. The timer tests subscribe once in
 * the fixture and compare the recorded tick times, while the others change transforms and run a
 * frame before they look at the effect.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "support/EngineHarness.h"
#include "world/utilities/Timer.h"
#include "world/utilities/TriggerObserver.h"

namespace Cobbleton::Gameplay::Common {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;

class TickTimerTest : public ::testing::Test {
protected:
    // Records the engine's frame time at each tick, so tests can check when ticks came as well as
    // how many.
    TickTimerTest() {
        timer = &GameObject::Create("Timer").AddComponent<Timer>();
        timer->tick = 1;
        timer->OnTick().Add([this] { ticks.push_back(engine.frames.Time().FrameTime()); });
    }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame instead of cutting off:
    // 2.5 seconds are 150 frames.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    // Tick times rounded to tenths of a second.
    std::vector<double> Ticks() const {
        std::vector<double> rounded;
        for (const double t : ticks) {
            // A tick can come a frame after its exact time. One at 1.017 gives 10.17 + 0.5 =
            // 10.67, cut to 10, and reads as 1.0.
            rounded.push_back(static_cast<int>(t * 10 + 0.5) / 10.0);
        }
        return rounded;
    }

    Kestrel::Testing::EngineHarness engine;
    Timer* timer = nullptr;
    std::vector<double> ticks;
};

TEST_F(TickTimerTest, TicksAtOnceThenEveryTickUntilStopped) {
    timer->Play();
    RunSeconds(2.5);
    EXPECT_EQ(Ticks(), (std::vector<double>{0, 1, 2}));
    timer->Stop();
    RunSeconds(3);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TickTimerTest, PlayingAgainTicksAtOnceAndRestartsTheRhythm) {
    timer->Play();
    RunSeconds(0.5);
    // Played again at 0.5, the timer ticks there and then at 1.5 and 2.5. A tick at 1 would mean
    // that the first rhythm was still running beside the new one.
    timer->Play();
    RunSeconds(2.2);
    EXPECT_EQ(Ticks(), (std::vector<double>{0, 0.5, 1.5, 2.5}));
}

TEST_F(TickTimerTest, ATimeScaleOfZeroLeavesOnlyTheFirstTick) {
    // The waits between ticks follow scaled time, which now stands still; the first tick needs no
    // wait and still comes.
    engine.frames.Time().SetTimeScale(0);
    timer->Play();
    RunSeconds(3);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TickTimerTest, ADestroyedTimerTicksNoMore) {
    timer->Play();
    RunSeconds(1.5);
    ASSERT_EQ(ticks.size(), 2u);
    GameObject::Destroy(&timer->GetGameObject());
    RunSeconds(3);
    EXPECT_EQ(ticks.size(), 2u);

    // And one that stops itself from a tick is left alone.
    auto& self = GameObject::Create("Self-stopping").AddComponent<Timer>(0.5f);
    int selfTicks = 0;
    // The handler destroys the timer's object while the timer is still raising the event, so the
    // timer has to cope with being gone when the call returns. The count must stay at 1.
    self.OnTick().Add([&] {
        ++selfTicks;
        GameObject::DestroyImmediate(&self.GetGameObject());
    });
    self.Play();
    RunSeconds(2);
    EXPECT_EQ(selfTicks, 1);
}

struct SceneBehavioursTest : ::testing::Test {
    Kestrel::Testing::EngineHarness engine;
};

TEST_F(SceneBehavioursTest, TheObserverReportsTheOtherColliderEnteringStayingAndLeaving) {
    auto& zone = GameObject::Create("Zone");
    auto& sphere = zone.AddComponent<Kestrel::Engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(1);
    auto& observer = zone.AddComponent<TriggerObserver>();
    auto& walker = GameObject::Create("Chicken");
    walker.GetTransform().SetPosition({5, 0, 0});
    walker.AddComponent<Kestrel::Engine::CapsuleCollider>();
    engine.RunFrame();  // nothing happens without subscribers

    std::vector<std::string> heard;
    observer.OnEnter.Add([&](Kestrel::Engine::Collider& other) { heard.push_back("enter " + other.Name()); });
    observer.OnStay.Add([&](Kestrel::Engine::Collider& other) { heard.push_back("stay " + other.Name()); });
    observer.OnExit.Add([&](Kestrel::Engine::Collider& other) { heard.push_back("exit " + other.Name()); });
    // The zone has radius 1 around the origin, so 0.5 is inside it and 5 is well outside.
    walker.GetTransform().SetPosition({0.5f, 0, 0});
    engine.RunFrame();
    engine.RunFrame();
    walker.GetTransform().SetPosition({5, 0, 0});
    engine.RunFrame();
    // The number of stay reports is left open, so the checks look at the first, second and last
    // entries.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "enter Chicken");
    EXPECT_EQ(heard[1], "stay Chicken");
    EXPECT_EQ(heard.back(), "exit Chicken");
}

TEST_F(SceneBehavioursTest, TheLockHoldsTheWorldRotationWhileTheParentTurns) {
    auto& parent = GameObject::Create("Tile");
    auto& bar = GameObject::Create("Countdown", &parent.GetTransform());
    auto& locker = bar.AddComponent<RotationLocker>();
    locker.lockedRotation = {30, 0, 0};
    // The bar is a child of the turning parent and would turn with it. After one frame its world
    // rotation must be back at 30 degrees around x, whatever the parent's angle.
    for (const float angle : {45.0f, 135.0f, 270.0f}) {
        parent.GetTransform().SetRotation(Quaternion::Euler(0, angle, 0));
        engine.RunFrame();
        EXPECT_LT(Quaternion::Angle(bar.GetTransform().Rotation(), Quaternion::Euler(30, 0, 0)), 0.01f)
            << angle;
    }
}

}  // namespace
}  // namespace Cobbleton::Gameplay::Common
