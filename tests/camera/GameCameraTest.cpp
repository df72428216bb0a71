/*
 * Drives a GameCameraController through a view wired to a small scene: zooming between two virtual
 * cameras, following a target and moving the tracker. Calls go to the controller, and results are
 * read from the view, the tracker's constraint or the returned move. Blends, constraints and
 * unfinished moves advance with engine frames, so elapsed time is set by the number of frames run.
 * The last tests cover a destroyed view and a replaced one.
 */
#include "camera/GameCameraController.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "camera/GameCameraView.h"
#include "platform/async/CancellationToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/PositionConstraint.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Camera {
namespace {

using Kestrel::CancellationTokenSource;
using Kestrel::TaskStatus;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;
using Kestrel::VCam::CameraBrain;
using Kestrel::VCam::PositionConstraint;
using Kestrel::VCam::VirtualCamera;

// A stage's rig: two virtual cameras, a tracker under a position constraint, the view waking with
// the controller given to it; frames of 0.1 s and a default blend of 2 s.
struct GameCameraTest : ::testing::Test {
    GameCameraTest() {
        // Kept inactive while the view is added and wired, so it does not wake before its cameras,
        // tracker, brain and controller are in place. Activating the object below is what wakes
        // it.
        viewObject.SetActive(false);
        view = &viewObject.AddComponent<GameCameraView>();
        view->defaultCamera = &defaultCamera;
        view->zoomOutCamera = &zoomOutCamera;
        view->trackTarget = &tracker;
        // Leaves the default camera as the only enabled one, so the rig starts zoomed in.
        zoomOutCamera.SetEnabled(false);
        view->Construct(std::static_pointer_cast<CameraBrain>(brain.shared_from_this()), controller);
        viewObject.SetActive(true);
        engine.RunFrame();
    }

    Transform& Place(const char* name, Vector3 at) {
        auto& transform = GameObject::Create(name).GetTransform();
        transform.SetPosition(at);
        return transform;
    }
    // Sets the velocity alone; the other parameters keep their defaults.
    Quest::AnimationParams ByVelocity(float velocity) {
        Quest::AnimationParams params;
        params.velocity = velocity;
        return params;
    }

    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    CameraBrain& brain = GameObject::Create("World Camera").AddComponent<CameraBrain>();
    VirtualCamera& defaultCamera = GameObject::Create("Default").AddComponent<VirtualCamera>();
    VirtualCamera& zoomOutCamera = GameObject::Create("Zoomed out").AddComponent<VirtualCamera>();
    PositionConstraint& tracker = GameObject::Create("Tracker").AddComponent<PositionConstraint>();
    GameObject& viewObject = GameObject::Create("Camera View");
    std::shared_ptr<GameCameraController> controller = std::make_shared<GameCameraController>();
    GameCameraView* view = nullptr;
};

TEST_F(GameCameraTest, ZoomPercentIsZeroOrOneAtRestAndRisesDuringTheBlend) {
    EXPECT_FALSE(controller->IsZoomOut());
    EXPECT_EQ(controller->ZoomOutPercent(), 0);
    controller->ToggleZoom();
    // The flag flips inside the call, while the percentage follows the blend and needs frames.
    EXPECT_TRUE(controller->IsZoomOut());
    engine.RunFrame();
    float last = controller->ZoomOutPercent();  // the blend's first frame
    EXPECT_LT(last, 1);
    // With the first frame this makes 0.6 s of a 2 s blend, so each value must be higher than the
    // one before and still below 1.
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame();
        EXPECT_GT(controller->ZoomOutPercent(), last);
        last = controller->ZoomOutPercent();
    }
    EXPECT_LT(last, 1);
    // Another 3 s runs well past the end of the blend, after which the percentage must be exactly
    // 1.
    engine.RunFrames(30);
    EXPECT_EQ(controller->ZoomOutPercent(), 1);
    EXPECT_EQ(view->Camera(), &zoomOutCamera);
}

TEST_F(GameCameraTest, SetTargetTwiceKeepsOneSourceAndTrackingCanBePaused) {
    auto& player = Place("Player", {5, 0, 0});
    auto& point = Place("Point", {0, 0, 8});
    int cameraSet = 0;
    view->OnCameraSet().Add([&] { ++cameraSet; });
    controller->SetTarget(player);
    controller->SetTarget(point);
    // The second target replaces the first. With both sources kept, the constraint would have two
    // positions to weigh instead of following the point alone.
    ASSERT_EQ(tracker.SourceCount(), 1);
    EXPECT_EQ(tracker.GetSource(0).sourceTransform.Get(), &point);
    EXPECT_TRUE(tracker.ConstraintActive());
    // One notification for each SetTarget, the replacing call included.
    EXPECT_EQ(cameraSet, 2);
    engine.RunFrame();
    EXPECT_EQ(view->TargetPosition(), (Vector3{0, 0, 8}));
    controller->ToggleTrack(false);
    EXPECT_FALSE(tracker.ConstraintActive());
}

TEST_F(GameCameraTest, AVelocityMoveOnItsTargetAnswersTrueWithoutAFrame) {
    // The target stands where the tracker already is, so there is no distance to cover and the
    // move is complete when the call returns.
    auto& here = Place("Here", tracker.GetTransform().Position());
    auto move = controller->MoveTracker(&here, ByVelocity(5), {});
    ASSERT_EQ(move.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(move.Result());
}

TEST_F(GameCameraTest, AVelocityMoveArrivesInAboutDistanceOverVelocity) {
    auto& there = Place("There", {10, 0, 0});
    auto move = controller->MoveTracker(&there, ByVelocity(10), {});
    // 10 units at 10 per second take 1 s, or ten frames of 0.1 s. The move must be unfinished
    // after nine and done by twelve, which leaves room for rounding and for the starting frame.
    engine.RunFrames(9);
    EXPECT_FALSE(move.IsCompleted());
    engine.RunFrames(3);
    ASSERT_TRUE(move.IsCompleted());
    EXPECT_TRUE(move.Result());
    EXPECT_EQ(view->TargetPosition(), (Vector3{10, 0, 0}));
}

TEST_F(GameCameraTest, ACancelledMoveStopsWhereItStoodAndAnswersFalse) {
    auto& there = Place("There", {10, 0, 0});
    Quest::AnimationParams params;
    // Chooses the duration over the velocity: 1 s for the whole way, so after four frames the
    // tracker is somewhere between 0 and 10.
    params.useTime = true;
    params.duration = 1;
    CancellationTokenSource source;
    auto move = controller->MoveTracker(&there, params, source.Token());
    engine.RunFrames(4);
    const Vector3 stood = view->TargetPosition();
    EXPECT_GT(stood.x, 0);
    EXPECT_LT(stood.x, 10);
    // No frame runs before the next check, so cancelling has to complete the move within this
    // call.
    source.Cancel();
    ASSERT_TRUE(move.IsCompleted());
    EXPECT_FALSE(move.Result());
    // Further frames must not carry the tracker on or take it back to its start.
    engine.RunFrames(5);
    EXPECT_EQ(view->TargetPosition(), stood);
}

TEST_F(GameCameraTest, AMoveEndsFalseWhenItsTargetIsDestroyed) {
    auto& there = Place("There", {10, 0, 0});
    // At 1 unit per second the move needs about 10 s, so it is certainly still running when its
    // target is destroyed after two frames.
    auto move = controller->MoveTracker(&there, ByVelocity(1), {});
    engine.RunFrames(2);
    GameObject::Destroy(&there.GetGameObject());
    engine.RunFrames(3);
    ASSERT_TRUE(move.IsCompleted());
    EXPECT_FALSE(move.Result());
}

TEST_F(GameCameraTest, AfterTheViewIsGoneEveryCallIsSafe) {
    // Only the view's object goes. The tracker lives on, and its source count can show that
    // SetTarget no longer reaches it.
    GameObject::Destroy(&viewObject);
    engine.RunFrame();
    controller->ToggleZoom();
    EXPECT_TRUE(controller->IsZoomOut());
    // The flag still toggles without a view, but there is no blend to measure, so the percentage
    // stays 0.
    EXPECT_EQ(controller->ZoomOutPercent(), 0);
    auto& player = Place("Player", {5, 0, 0});
    controller->SetTarget(player);
    controller->ToggleTrack(true);
    EXPECT_EQ(tracker.SourceCount(), 0);
    auto move = controller->MoveTracker(&player, ByVelocity(1), {});
    ASSERT_TRUE(move.IsCompleted());
    // A move without a view completes at once with false, so a caller awaiting it does not hang.
    EXPECT_FALSE(move.Result());
}

TEST_F(GameCameraTest, ANewViewResetsTheZoomFlag) {
    // Raised first, so that the reset by SetView can be seen.
    controller->ToggleZoom();
    auto& next = GameObject::Create("Next View").AddComponent<GameCameraView>();
    controller->SetView(next);
    EXPECT_FALSE(controller->IsZoomOut());
    // No live camera of its own: a toggle changes only the flag.
    controller->ToggleZoom();
    EXPECT_TRUE(controller->IsZoomOut());
    EXPECT_EQ(next.Camera(), nullptr);
}

}  // namespace
}  // namespace Cobbleton::Camera
