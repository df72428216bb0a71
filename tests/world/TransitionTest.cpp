/*
 * Checks an animation that moves an engine object along a path while a timer on the same entity
 * counts down. The timer system runs in the update phase and the transition system in the late
 * phase, so each frame's movement uses that frame's timer state. The tests read the object's
 * transform after chosen frame lengths, covering overshoot, zero duration, a moving and then
 * destroyed anchor, the return of the pooled path and random rotation. World frames and engine
 * frames are run separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/base/CollectionPool.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Transition::AnchorFollowTransition;
using Ecs::Transition::TransitionAnimation;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The timer system in the update phase and the transition system in the late one, as a stage has.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings->spline.verticalOffsetMultiplier = 1;
        world = MakeWorld();
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                                .Late(std::make_shared<Ecs::Transition::TransitionAnimationSystem>())
                                .Build());
        // A zero-length frame lets the systems join before any test starts its timer.
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // The animation takes its progress from a timer, so both go on the same entity. The duration
    // belongs to the timer alone; the animation gets only the end points and rotations.
    Entity Start(float duration, Vector3 from, Vector3 to) {
        const Entity entity = world->CreateEntity();
        world->GetStash<TransitionAnimation>().Set(
            entity, TransitionAnimation::Create(settings, transform, from, to, {0, 0, 0}, {0, 90, 0}));
        world->GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).StartTimer(duration);
        return entity;
    }
    // The last point of the path in use. The entity must still have its animation.
    Vector3 PathEnd(Entity entity) { return world->GetStash<TransitionAnimation>().Get(entity).path->back(); }

    // Declared before the transform, so the engine harness is already there when the member below
    // creates its game object.
    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<TransitionAnimation::Settings> settings =
        std::make_shared<TransitionAnimation::Settings>();
    Transform& transform = GameObject::Create("Pickup").GetTransform();
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
};

TEST_F(TransitionTest, ProgressFollowsTheTimerAndAFinishedTimerPutsItAtTheEnd) {
    const Entity entity = Start(1, {0, 0, 0}, {4, 0, 0});
    RunFrame(*world, 0.5f);
    // Half of the timer has run, so x is half of 4; the height comes from the curve of the path.
    ExpectNear(transform.Position(), {2, 1.0472f, 0});
    EXPECT_EQ(transform.LocalScale(), Vector3::One());  // scaling off: never touched
    EXPECT_EQ(transform.LocalEulerAngles(), Vector3::Zero());
    RunFrame(*world, 0.9f);  // overshoots the end by 0.4 s
    // Compared exactly: a finished timer must place the object on the last path point itself, not
    // near it. The target position is then checked with a tolerance.
    EXPECT_EQ(transform.Position(), PathEnd(entity));
    ExpectNear(transform.Position(), {4, 0, 0});
    RunFrame(*world, 0.1f);  // repeated until the feature removes it
    EXPECT_EQ(transform.Position(), PathEnd(entity));
}

TEST_F(TransitionTest, ADurationOfZeroLandsAtTheEndInTheFrameItsTimerFinishes) {
    settings->useScaling = true;
    settings->useRandomRotation = true;
    // The curve rises from 0.5 at the start to 2 at the end, so a scale of 2 below shows that the
    // end value was applied.
    settings->sizeCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0.5f, 1, 2);
    const Entity entity = Start(0, {1, 0, 1}, {1, 0, 5});
    // One frame is enough: the update phase finishes the timer, and the late phase of the same
    // frame sees that.
    RunFrame(*world, 0.02f);
    EXPECT_TRUE(world->GetStash<Ecs::Timers::TimerFinishedFlag>().Has(entity));
    EXPECT_EQ(transform.Position(), PathEnd(entity));
    ExpectNear(transform.LocalScale(), Vector3::One() * 2);
    ExpectNear(transform.LocalEulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(TransitionTest, AnAnchorBendsThePathUntilItIsDestroyed) {
    GameObject& anchorObject = GameObject::Create("Storage");
    anchorObject.GetTransform().SetPosition({4, 0, 0});
    // Start and end are the same point, so any movement in x can only come from the anchor.
    const Entity entity = Start(1, {0, 0, 0}, {0, 0, 0});
    world->GetStash<AnchorFollowTransition>().Set(entity,
                                                  AnchorFollowTransition{&anchorObject.GetTransform()});
    RunFrame(*world, 0.25f);
    EXPECT_EQ(world->GetStash<TransitionAnimation>().Get(entity).endPosition, Vector3(4, 0, 0));
    // Moved while the animation is under way: after the next frame half the time has run, so x
    // must be half of 8, not half of 4.
    anchorObject.GetTransform().SetPosition({8, 0, 0});
    RunFrame(*world, 0.25f);
    ExpectNear(transform.Position(), {4, 1.0472f, 0});
    Kestrel::Engine::Object::Destroy(&anchorObject);
    // Destroy only marks the object; this engine frame removes it, before the world frame below
    // looks at the anchor again.
    harness.RunFrame();  // destroyed at the end of the frame
    RunFrame(*world, 0.25f);
    EXPECT_FALSE(world->GetStash<AnchorFollowTransition>().Has(entity));
    // The last known anchor position stays as the end, so the object still lands at 8 and does not
    // return to its first target.
    EXPECT_EQ(world->GetStash<TransitionAnimation>().Get(entity).endPosition, Vector3(8, 0, 0));
    // The frames add up to 1.25 seconds, which is past the duration of 1.
    RunFrame(*world, 0.5f);
    ExpectNear(transform.Position(), {8, 0, 0});
}

TEST_F(TransitionTest, ThePathGoesBackToThePoolWhenTheAnimationLeaves) {
    const Entity entity = Start(1, {0, 0, 0}, {1, 0, 0});
    RunFrame(*world, 0.1f);
    // Counted while the animation still holds its path. The pool is shared by the whole process,
    // so only the difference from this count means anything.
    const std::size_t idle = Kestrel::CollectionPool<std::vector<Vector3>>::IdleCount();
    world->DisposeEntity(entity);
    EXPECT_EQ(Kestrel::CollectionPool<std::vector<Vector3>>::IdleCount(), idle + 1);
}

TEST_F(TransitionTest, RandomRotationStartsAnywhereAndLandsUpright) {
    settings->useRandomRotation = true;
    settings->angleDispersion = 20;
    const Entity entity = world->CreateEntity();
    auto animation = TransitionAnimation::CreateWithRandomRotation(settings, transform, {0, 0, 0}, {0, 0, 2});
    EXPECT_GE(animation.angleDispersion, -20);
    EXPECT_LE(animation.angleDispersion, 20);
    // Only the heading of the random start is kept; the tilts around x and z end at zero, which
    // makes the landing upright.
    EXPECT_EQ(animation.endRotation, Vector3(0, animation.startRotation.y, 0));
    // The checks above have to come first, since the animation is moved from here.
    world->GetStash<TransitionAnimation>().Set(entity, std::move(animation));
    world->GetAspectFactory<Ecs::Timers::TimerAspect>().Get(entity).StartTimer(0.5f);
    RunFrame(*world, 0.6f);
    // The heading is random, so the test compares the up direction, which does not depend on it.
    ExpectNear(transform.Up(), Vector3::Up());
}

}  // namespace
}  // namespace Cobbleton::Testing
