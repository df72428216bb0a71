/*
 * Checks how a CameraBrain picks one of the virtual cameras, blends between them and drives the
 * transform and field of view of its own object. Tests change cameras, targets or constraints and
 * then run frames of 0.1 s, because the brain chooses and places its camera once a frame. Changes
 * made between two frames therefore count as one. Blends advance on game time, and the frame that
 * starts one still shows the old view, so a blend lags the frame count by one step.
 */
#include "platform/vcam/CameraBrain.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/vcam/PositionConstraint.h"
#include "support/EngineHarness.h"

namespace Kestrel::VCam {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

using Engine::GameObject;
using Engine::Transform;

// Holds an engine with a brain on its camera object and records the camera activations. The member
// order matters: the harness comes first, so the engine exists when the objects are created and
// outlives the references to them.
class CameraBrainTest : public ::testing::Test {
protected:
    Testing::EngineHarness harness{{}, 0.1f};
    GameObject& cameraObject = GameObject::Create("World Camera");
    CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
    Transform& camera = cameraObject.GetTransform();
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;

    VirtualCamera& Make(const char* name, int priority = 10) {
        // This local hides the fixture's `camera`, which is the transform that the brain moves.
        auto& camera = GameObject::Create(name).AddComponent<VirtualCamera>();
        camera.SetPriority(priority);
        return camera;
    }
    Transform& Place(const char* name, Vector3 position) {
        auto& transform = GameObject::Create(name).GetTransform();
        transform.SetPosition(position);
        return transform;
    }

    void SetUp() override {
        // Notes the incoming camera first and the outgoing one second; the latter is null for the
        // first activation.
        brain.CameraActivatedEvent().Add(
            [this](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
    }

    // The zoom-out share of the view, as the game computes it from the brain's blend.
    float ZoomOutPercent(const VirtualCamera& current, const VirtualCamera& defaultCamera,
                         const VirtualCamera& zoomOut) const {
        const auto blend = brain.ActiveBlend();
        if (!blend) {
            // Without a blend one camera fills the view, so the share is exactly 0 or 1.
            return &current == &defaultCamera ? 0.0f : 1.0f;
        }
        const float full = brain.DefaultBlend().time;
        // A turned-back blend is shorter than the full time, and the missing part counts as
        // already done. With a full time of 2, a duration of 0.6 and no time elapsed, x is 0.7. If
        // the default camera is incoming, the zoom-out share is 1 - 0.7 = 0.3, the same as before
        // the turn.
        const float x = (full - blend->duration + blend->timeInBlend) / full;
        return blend->incoming == &zoomOut ? x : 1 - x;
    }
};

TEST_F(CameraBrainTest, HighestPriorityEnabledCameraIsLiveAndTiesGoToTheLastEnabled) {
    auto& low = Make("low", 5);
    auto& high = Make("high", 20);
    low.GetTransform().SetPosition({1, 0, 0});
    high.GetTransform().SetPosition({2, 0, 0});
    high.GetLens().fieldOfView = 40;
    harness.RunFrame();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &high);
    EXPECT_FALSE(brain.ActiveBlend());  // the first camera is a cut
    ExpectNear(camera.Position(), {2, 0, 0});
    EXPECT_FLOAT_EQ(brain.FieldOfView(), 40);
    EXPECT_TRUE(high.IsLive());
    EXPECT_FALSE(low.IsLive());

    auto& twin = Make("twin", 20);  // created later, but enabled from the start: newest of its priority
    // Off and on again without a frame in between. The brain sees no change of live camera, so the
    // activations list gets no entry for it.
    high.SetEnabled(false);
    high.SetEnabled(true);  // enabled again: now the newest
    harness.RunFrame();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &high);
    high.SetEnabled(false);
    harness.RunFrame();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &twin);
    EXPECT_EQ(activations,
              (std::vector<std::pair<VirtualCamera*, VirtualCamera*>>{{&high, nullptr}, {&twin, &high}}));
}

TEST_F(CameraBrainTest, TheEngineCameraOfTheBrainsObjectGetsTheFieldOfView) {
    // Added after the brain, so the brain cannot rely on having found it when it was created
    // itself.
    auto& engineCamera = cameraObject.AddComponent<Engine::Camera>();
    Make("only").GetLens().fieldOfView = 35;
    harness.RunFrame();
    EXPECT_FLOAT_EQ(engineCamera.FieldOfView(), 35);
}

TEST_F(CameraBrainTest, SwitchingBlendsOverTheDefaultTime) {
    auto& a = Make("a");
    auto& b = Make("b");
    a.GetTransform().SetPosition({0, 0, 0});
    b.GetTransform().SetPosition({10, 0, 0});
    a.GetLens().fieldOfView = 60;
    b.GetLens().fieldOfView = 40;
    // Both cameras have the same priority and b was made later, so b would win the first frame if
    // it were enabled.
    b.SetEnabled(false);
    harness.RunFrame();
    ASSERT_EQ(brain.ActiveVirtualCamera(), &a);

    b.SetEnabled(true);
    // Both switches happen before the next frame, so the brain sees a single change from a to b.
    a.SetEnabled(false);
    harness.RunFrame();
    ASSERT_TRUE(brain.ActiveBlend());
    EXPECT_EQ(brain.ActiveBlend()->incoming, &b);
    EXPECT_FLOAT_EQ(brain.ActiveBlend()->duration, 2);
    EXPECT_TRUE(a.IsLive() && b.IsLive());
    // The blend has begun but no time has passed in it, so the view is still that of a.
    ExpectNear(camera.Position(), {0, 0, 0});

    harness.RunFrames(10);  // half way: the ease in and out is at one half too
    EXPECT_NEAR(brain.ActiveBlend()->timeInBlend, 1, 1e-4f);
    ExpectNear(camera.Position(), {5, 0, 0});
    EXPECT_NEAR(brain.FieldOfView(), 50, 1e-3f);

    harness.frames.Time().SetTimeScale(0);  // blends run on game time
    // Five frames with the time scale at 0 must leave the blend at one second.
    harness.RunFrames(5);
    EXPECT_NEAR(brain.ActiveBlend()->timeInBlend, 1, 1e-4f);
    harness.frames.Time().SetTimeScale(1);
    // The second half of the two seconds. Once the blend is over, the outgoing camera is no longer
    // live.
    harness.RunFrames(10);
    EXPECT_FALSE(brain.ActiveBlend());
    EXPECT_FALSE(a.IsLive());
    ExpectNear(camera.Position(), {10, 0, 0});
}

TEST_F(CameraBrainTest, GoingBackMidBlendTurnsBackFromWhereTheViewStands) {
    auto& defaultCamera = Make("default");
    auto& zoomOut = Make("zoomOut");
    zoomOut.GetTransform().SetPosition({0, 10, 0});
    zoomOut.SetEnabled(false);
    harness.RunFrame();

    zoomOut.SetEnabled(true);
    defaultCamera.SetEnabled(false);
    // The first frame only starts the blend; the other six advance it by 0.1 s each.
    harness.RunFrames(7);  // 0.6 s into the 2 s blend
    const float before = ZoomOutPercent(zoomOut, defaultCamera, zoomOut);
    EXPECT_NEAR(before, 0.3f, 1e-4f);
    const Vector3 standing = camera.Position();

    defaultCamera.SetEnabled(true);
    zoomOut.SetEnabled(false);
    harness.RunFrame();
    ASSERT_TRUE(brain.ActiveBlend());
    // The way back takes as long as the way out had run, 0.6 s, not the full two seconds.
    EXPECT_NEAR(brain.ActiveBlend()->duration, 0.6f, 1e-4f);
    EXPECT_NEAR(ZoomOutPercent(defaultCamera, defaultCamera, zoomOut), before, 1e-4f);
    // The view must not jump when the direction changes.
    ExpectNear(camera.Position(), standing);

    harness.RunFrames(3);
    // Half of the 0.6 s is done: 1 - (2 - 0.6 + 0.3) / 2 = 0.15.
    EXPECT_NEAR(ZoomOutPercent(defaultCamera, defaultCamera, zoomOut), 0.15f, 1e-4f);
    harness.RunFrames(3);
    // Compared exactly, because the blend has ended and the helper takes its branch without one.
    EXPECT_EQ(ZoomOutPercent(defaultCamera, defaultCamera, zoomOut), 0.0f);
    ExpectNear(camera.Position(), {0, 0, 0});
}

TEST_F(CameraBrainTest, CameraFollowsATrackerHeldByAConstraintInTheSameFrame) {
    auto& player = Place("player", {3, 0, 4});
    auto& stagePoint = Place("stage point", {-2, 0, 0});
    auto& trackerObject = GameObject::Create("tracker");
    auto& tracker = trackerObject.GetTransform();
    auto& constraint = trackerObject.AddComponent<PositionConstraint>();
    auto& follow = Make("follow");
    follow.SetFollow(&tracker);
    follow.SetBody(FramingTransposer{0.5f, 0.5f, 10});
    // Looking down from a distance of 10 puts the camera 10 above the tracker, with the same x and
    // z.
    follow.GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down

    EXPECT_EQ(constraint.AddSource({&player, 1}), 0);
    harness.RunFrame();
    ExpectNear(tracker.Position(), {0, 0, 0});  // not active yet
    constraint.SetConstraintActive(true);
    harness.RunFrame();
    ExpectNear(tracker.Position(), {3, 0, 4});
    // The camera already stands over the new tracker position, so the constraint has to run before
    // the brain within a frame.
    ExpectNear(camera.Position(), {3, 10, 4});

    // A new target replaces the source; weights average the live ones.
    constraint.RemoveSource(0);
    // The index is 0 again because the old source was removed first.
    EXPECT_EQ(constraint.AddSource({&stagePoint, 1}), 0);
    EXPECT_EQ(constraint.AddSource({&player, 3}), 1);
    harness.RunFrame();
    // The weights are 1 and 3: x is (-2 * 1 + 3 * 3) / 4 = 1.75 and z is 4 * 3 / 4 = 3.
    ExpectNear(tracker.Position(), {(-2 + 9) / 4.0f, 0, 3});
    Engine::Object::Destroy(&player.GetGameObject());
    harness.RunFrames(2);
    // The destroyed player drops out of the average along with its weight, which leaves the stage
    // point alone.
    ExpectNear(tracker.Position(), {-2, 0, 0});
    // Two sources were added, so 2 is past the last valid index.
    EXPECT_THROW(constraint.RemoveSource(2), ArgumentOutOfRangeException);
}

TEST_F(CameraBrainTest, FramingPutsTheTargetAtItsScreenPoint) {
    auto& target = Place("target", {0, 0, 0});
    auto& framed = Make("framed");
    framed.SetFollow(&target);
    framed.SetBody(FramingTransposer{0.75f, 0.25f, 10});  // right of centre, above it
    harness.RunFrame();
    const Vector3 offset = target.Position() - camera.Position();  // camera looks along +z
    EXPECT_NEAR(offset.z, 10, 1e-4f);
    EXPECT_GT(offset.x, 0);
    EXPECT_GT(offset.y, 0);
    // The target sits a quarter of the width right of the centre and a quarter of the height above
    // it. The shares are equal, so the ratio of the offsets is the aspect, whatever the field of
    // view.
    EXPECT_NEAR(offset.x / offset.y, brain.Aspect(), 1e-3f);
}

TEST_F(CameraBrainTest, ForcedPositionAndCamerasThatGoAway) {
    auto& a = Make("a");
    harness.RunFrame();
    a.ForceCameraPosition({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    harness.RunFrame();
    ExpectNear(camera.Position(), {1, 2, 3});
    // A yaw of 90 degrees turns the forward direction from +z to +x, which shows that the rotation
    // was applied as well.
    ExpectNear(a.Forward(), {1, 0, 0});

    // The higher priority takes over while a stays enabled, so a is there to fall back on.
    auto& b = Make("b", 20);
    b.GetTransform().SetPosition({11, 2, 3});
    harness.RunFrames(3);
    ASSERT_TRUE(brain.ActiveBlend());
    Engine::Object::DestroyImmediate(&b.GetGameObject());  // the incoming camera goes away mid-blend
    // Checked before another frame runs: the blend must be gone at once, since it would otherwise
    // still point to the destroyed camera.
    EXPECT_FALSE(brain.ActiveBlend());
    harness.RunFrame();
    EXPECT_EQ(brain.ActiveVirtualCamera(), &a);

    // A disabled brain places nothing and shows nothing live.
    brain.SetEnabled(false);
    a.ForceCameraPosition({5, 5, 5}, Quaternion::Identity());
    harness.RunFrame();
    // The virtual camera was moved to {5, 5, 5}, but the view keeps the place the brain last gave
    // it.
    ExpectNear(camera.Position(), {1, 2, 3});
    EXPECT_FALSE(a.IsLive());
}

}  // namespace
}  // namespace Kestrel::VCam
