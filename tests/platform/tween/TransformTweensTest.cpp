/*
 * Checks tweens that move, turn and scale a transform, and the ways they end early: by owner, by
 * link or with their object. The harness advances 0.1 seconds per frame, so each expected pose
 * follows from the number of frames run.
 */
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"
#include "support/EngineHarness.h"

namespace Kestrel::Tween {
namespace {

using Engine::GameObject;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Members are built in this order because the manager needs the harness's loop and the object
// needs its engine; they are destroyed in reverse.
class TransformTweensTest : public ::testing::Test {
protected:
    Testing::EngineHarness harness{{}, 0.1f};
    TweenManager manager{harness.frames.loop};
    GameObject& object = GameObject::Create("Inhabitant");
    Engine::Transform& transform = object.GetTransform();
};

TEST_F(TransformTweensTest, LiftMovesTheHeightAloneAfterItsDelay) {
    transform.SetPosition({1, 0, 2});
    bool lifted = false;
    MoveY(transform, 3, 0.5f).SetDelay(0.2f).OnComplete([&] { lifted = true; });
    harness.RunFrames(2);
    ExpectNear(transform.Position(), {1, 0, 2});
    // Five frames make 0.5 s. Less the 0.2 s delay, 0.3 of 0.5 s have run: 3 * 0.6 = 1.8.
    harness.RunFrames(3);
    ExpectNear(transform.Position(), {1, 1.8f, 2});
    harness.RunFrames(2);
    ExpectNear(transform.Position(), {1, 3, 2});
    EXPECT_TRUE(lifted);
}

TEST_F(TransformTweensTest, EndlessRelativeSpinAndKillingByOwner) {
    auto spin = LocalRotate(transform, {0, 360, 0}, 0.4f).SetRelative().SetLoops(-1, LoopType::Incremental);
    harness.RunFrame();  // a quarter turn
    ExpectNear(transform.Forward(), {1, 0, 0});
    // Six frames make 0.6 s, or 540 degrees, which faces backwards. Each loop adds to the one
    // before.
    harness.RunFrames(5);  // one and a half turns
    ExpectNear(transform.Forward(), {0, 0, -1});
    EXPECT_EQ(KillOwner(&transform), 1);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TransformTweensTest, LinkedTweensDieWithTheirObject) {
    auto& pulse = GameObject::Create("Button");
    auto onDisable = ScaleZ(pulse.GetTransform(), 2, 1).SetLoops(-1, LoopType::Yoyo);
    onDisable.SetLink(pulse, LinkBehaviour::KillOnDisable);
    float fill = 0;
    auto bar = Float(0, 1, 1, [&](float v) { fill = v; }).SetLink(pulse);
    auto wait = AwaitCompletion(bar);

    harness.RunFrame();
    pulse.SetActive(false);
    EXPECT_FALSE(onDisable.IsActive());
    EXPECT_TRUE(bar.IsActive());  // only killed on destroy
    pulse.SetActive(true);

    // Has no link of its own, yet must end with the object whose transform it moves.
    auto move = Move(pulse.GetTransform(), {5, 0, 0}, 1);
    Engine::Object::Destroy(&pulse);
    harness.RunFrame();
    EXPECT_FALSE(bar.IsActive());
    EXPECT_FALSE(move.IsActive());
    // The bar was killed before its end, so the awaiting task is cancelled and not completed.
    EXPECT_TRUE(wait.IsCanceled());
    // Two frames of 0.1 s: the bar still advances in the frame that removes the object.
    EXPECT_NEAR(fill, 0.2f, 1e-5f);
    harness.RunFrames(3);  // nothing touches the object that is gone
}

}  // namespace
}  // namespace Kestrel::Tween
