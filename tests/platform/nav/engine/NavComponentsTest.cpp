/*
 * Runs the navigation components on game objects inside a live engine loop and checks what reaches
 * transforms, search tasks and the walkable mesh. Every fixture builds on one base that holds the
 * engine and a pointer to the scene's path finder. Where a mesh is needed, the order is ground
 * colliders, path finder, scan, then units, because a scan only knows colliders that are live when
 * it runs and a follower needs a finder. Searches are answered during a frame, so tests start one,
 * run a frame and then read the task.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavScene.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/engine/AvoidanceControllerComponent.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/nav/engine/PathSeekerComponent.h"

namespace Kestrel::Nav {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class NavComponentsTest : public ::testing::Test, protected Testing::NavScene {
protected:
    // Stores the pointer that ScanNow dereferences, so it has to be called first. The component
    // belongs to its game object, not to the fixture.
    PathFinderComponent& AddFinder() {
        finder = &GameObject::Create("Navigation").AddComponent<PathFinderComponent>();
        return *finder;
    }
    // Starts a scan and completes it within the call, so a test has its mesh without running
    // frames.
    void ScanNow() {
        finder->Scan();
        finder->Finder().FinishScan();
    }
    GameObject& Unit(Vector3 position) {
        auto& unit = GameObject::Create("Unit");
        unit.GetTransform().SetPosition(position);
        return unit;
    }
    // One frame is all a search may take here. A task that has not succeeded by then records a
    // test failure and yields null, without asking the task for its result.
    std::shared_ptr<NavPath> Search(PathSeekerComponent& seeker, Vector3 from, Vector3 to) {
        auto task = seeker.StartPathAsync(from, to);
        engine.RunFrame();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    PathFinderComponent* finder = nullptr;
};

// Two tiles side by side; the second opens later, as stage tiles do.
TEST_F(NavComponentsTest, ScansPickUpTilesOpenedAndClosed) {
    // Tile A covers x from -10 to 0 and Tile B x from 0 to 10. They meet at x = 0, so the target
    // at x = 5 can only be reached once both are in the mesh.
    Ground("Tile A", -10, -5, 0, 5);
    auto& tileB = GameObject::Create("Tile B");
    auto& floorB = Ground("Floor", 0, -5, 10, 5);
    // Hanging the floor under the tile lets one SetActive on the tile take the floor's collider
    // with it.
    floorB.GetTransform().SetParent(&tileB.GetTransform());
    // This must come before the first scan, which would otherwise take the floor in.
    tileB.SetActive(false);
    AddFinder();
    ScanNow();
    auto& seeker = Unit({-5, 0, 0}).AddComponent<PathSeekerComponent>();
    // How far east a walk towards (5, 0, 0) gets: to the edge of what is open.
    const auto reach = [&] { return Search(seeker, {-5, 0, 0}, {5, 0, 0})->VectorPath().back().x; };
    // The path still exists but stops on Tile A, so its last point has a negative x.
    EXPECT_LT(reach(), 0);

    tileB.SetActive(true);
    EXPECT_LT(reach(), 0);  // until the next scan
    auto scan = finder->ScanAsync();
    // The asynchronous scan advances with the frames. The limit of 50 turns a scan that never ends
    // into a failed assertion below instead of a hang.
    for (int i = 0; i < 50 && !scan.IsCompleted(); ++i) {
        engine.RunFrame();
    }
    ASSERT_TRUE(scan.IsCompletedSuccessfully());
    EXPECT_NEAR(reach(), 5, 0.05f);

    // Here only the collider goes off while its object stays active, which must close the tile
    // just as well.
    floorB.GetComponent<Engine::BoxCollider>()->SetEnabled(false);
    ScanNow();
    EXPECT_LT(reach(), 0);
}

// A unit at (-5, 0, 0) on scanned ground reaching 10 units each way from the origin. It walks at 2
// units per second, so 30 frames of a sixtieth of a second cover at most 1 unit.
class FollowerComponentTest : public NavComponentsTest {
protected:
    // The order matters: the scan needs the ground collider, and the follower looks for a path
    // finder when it is added.
    void SetUp() override {
        Ground("Ground", -10, -10, 10, 10);
        AddFinder();
        ScanNow();
        unit = &Unit({-5, 0, 0});
        follower = &unit->AddComponent<PathFollowerComponent>();
        follower->SetMaxSpeed(2);
    }

    GameObject* unit = nullptr;
    PathFollowerComponent* follower = nullptr;
};

TEST_F(FollowerComponentTest, TransformFollowsWithinTheFrame) {
    // What the ECS update of a frame sees.
    std::vector<float> seenByEcs;
    // Samples the gap between transform and follower in the middle of each frame. A transform
    // written only after this slot would show up as a gap of one step.
    auto ecs = engine.frames.loop.Register(Engine::FrameSlot::EcsUpdate, [&] {
        seenByEcs.push_back(unit->GetTransform().Position().x - follower->Position().x);
    });
    follower->SetDestination({5, 0, 0});
    engine.RunFrames(60);
    const float x = unit->GetTransform().Position().x;
    // Of 60 frames the first goes to the search, leaving 59 steps of 2/60: -5 + 1.967 = -3.033.
    EXPECT_NEAR(x, -5 + 2 * 59.0f / 60, 0.1f);  // searched in the first frame, walking since
    EXPECT_NEAR(follower->Position().x, x, 1e-5f);
    // Compared exactly, since the transform has to hold the follower's own value and not one close
    // to it.
    for (const float gap : seenByEcs) {
        EXPECT_EQ(gap, 0);
    }
}

TEST_F(FollowerComponentTest, TransformMovedByOthersIsATeleport) {
    follower->SetDestination({5, 0, 5});
    engine.RunFrames(10);
    // Writes past the follower, which has to notice the change by itself in the next frame.
    unit->GetTransform().SetPosition({0, 0, 5});
    unit->GetTransform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    // Keeps the follower from turning the unit while it walks, so the rotation read below is the
    // one set here.
    follower->SetEnableRotation(false);
    engine.RunFrame();
    // Taken over, not written back; the walk goes on from there.
    EXPECT_NEAR(follower->Position().x, 0, 0.05f);
    EXPECT_NEAR(follower->Position().z, 5, 0.05f);
    EXPECT_LT(Engine::Quaternion::Angle(follower->Rotation(), Engine::Quaternion::Euler(0, 90, 0)), 0.1f);
    // The remaining 5 units take 2.5 seconds, or 150 frames; 200 leave room for a new search and
    // for slowing down.
    engine.RunFrames(200);
    EXPECT_TRUE(follower->ReachedEndOfPath());
    // The walk counts as finished within the end distance, so the unit may stop that far short of
    // x = 5.
    EXPECT_NEAR(unit->GetTransform().Position().x, 5, follower->EndReachedDistance() + 0.05f);

    // Off the mesh it is put back onto it, and so is the transform.
    unit->GetTransform().SetPosition({30, 0, 0});
    // x = 30 lies 20 units past the edge of the ground, so staying there is not possible for an
    // agent bound to the mesh.
    engine.RunFrame();
    EXPECT_LT(unit->GetTransform().Position().x, 10);
    EXPECT_EQ(unit->GetTransform().Position(), follower->Position());
}

TEST_F(FollowerComponentTest, MovesOnlyWhileEnabledAndActive) {
    follower->SetDestination({5, 0, 0});
    // The first pass switches off before any frame has answered the search, the second while the
    // unit is already walking. The destination is set once, so it has to survive both.
    for (const bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object deactivated" : "component disabled");
        if (viaObject) {
            unit->SetActive(false);
        } else {
            follower->SetEnabled(false);
        }
        const Vector3 before = unit->GetTransform().Position();
        engine.RunFrames(10);
        EXPECT_EQ(unit->GetTransform().Position(), before);
        EXPECT_FALSE(follower->Follower().Enabled());

        // Moved while off: it goes on from where it was put.
        unit->GetTransform().SetPosition({-5, 0, 3});
        if (viaObject) {
            unit->SetActive(true);
        } else {
            follower->SetEnabled(true);
        }
        // No frame has run since switching on, so enabling itself must read the transform.
        Testing::ExpectNear(follower->Position(), {-5, 0, 3}, 0.06f);
        engine.RunFrames(10);
        // Ten frames allow about a third of a unit. Any gain in x shows that the walk resumed
        // without a new destination.
        EXPECT_GT(unit->GetTransform().Position().x, -5);
    }
}

TEST_F(FollowerComponentTest, TeleportAndManualStepsWriteTheTransformAtOnce) {
    follower->Teleport({3, 0, 3});
    // Read without running a frame: the teleport itself writes the transform.
    Testing::ExpectNear(unit->GetTransform().Position(), {3, 0, 3}, 0.06f);
    // Leaves movement to the explicit calls below.
    follower->SetCanMove(false);
    follower->Move({1, 0, 0});
    Vector3 next;
    Engine::Quaternion rotation;
    // Fills in the proposed position and rotation. The test keeps the position but passes its own
    // rotation on, as a caller may replace either before finalizing.
    follower->MovementUpdate(0.1f, next, rotation);
    follower->FinalizeMovement(next, Engine::Quaternion::Euler(0, 90, 0));
    // 3 from the teleport plus 1 from Move gives x = 4, again with no frame run.
    Testing::ExpectNear(unit->GetTransform().Position(), {4, 0, 3}, 0.06f);
    EXPECT_LT(Engine::Quaternion::Angle(unit->GetTransform().Rotation(), Engine::Quaternion::Euler(0, 90, 0)),
              0.1f);
}

TEST_F(FollowerComponentTest, AvoidanceIsMadeWithTheComponentAndFollowsItsState) {
    auto& avoidance = unit->AddComponent<AvoidanceControllerComponent>();
    AvoidanceController* controller = follower->Follower().Avoidance();
    ASSERT_NE(controller, nullptr);  // made on enabling, before any call
    EXPECT_TRUE(controller->Enabled());
    avoidance.SetEnabled(false);
    EXPECT_FALSE(controller->Enabled());
    // The lock is set while the component is disabled and must reach the controller all the same.
    avoidance.SetLocked(true);
    EXPECT_TRUE(controller->Locked());

    // Under avoidance the crowd moves the agent; its transform follows all the same.
    avoidance.SetEnabled(true);
    avoidance.SetLocked(false);
    follower->SetDestination({5, 0, 0});
    engine.RunFrames(30);
    // Half a second at speed 2 would reach x = -4 at best. Asking for half of that leaves time for
    // the search and a slower start in the crowd.
    EXPECT_GT(unit->GetTransform().Position().x, -4.5f);
    EXPECT_EQ(unit->GetTransform().Position(), follower->Position());
}

TEST_F(NavComponentsTest, PartsWithoutAPathFinderReportIt) {
    auto& unit = Unit({});
    auto& follower = unit.AddComponent<PathFollowerComponent>();  // logs a warning, stays still
    EXPECT_FALSE(follower.HasFollower());
    EXPECT_THROW(follower.SetDestination({1, 0, 0}), InvalidOperationException);
    EXPECT_THROW(unit.AddComponent<AvoidanceControllerComponent>().SetLocked(true),
                 InvalidOperationException);
    // The missing finder is reported through the task, which is already faulted on return; the
    // exception appears when the result is read.
    auto task = unit.AddComponent<PathSeekerComponent>().StartPathAsync({}, {1, 0, 0});
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW((void)task.Result(), InvalidOperationException);
    EXPECT_FALSE(unit.AddComponent<NavMeshCutComponent>().IsCutting());
}

TEST_F(NavComponentsTest, SeekerDestroyedWhileWaitingEndsTheTaskWithAnError) {
    Ground("Ground", -10, -10, 10, 10);
    AddFinder();
    ScanNow();
    auto& unit = Unit({-5, 0, 0});
    auto task = unit.AddComponent<PathSeekerComponent>().StartPathAsync({-5, 0, 0}, {5, 0, 0});
    // Removes the seeker before a frame could answer its search.
    Engine::Object::DestroyImmediate(&unit);
    engine.RunFrame();
    // The waiting caller gets a path in the error state, not a faulted or cancelled task.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->State(), PathState::Error);
}

// A strip of ground with a cut across it: no way from one end to the other while it cuts.
class CutComponentTest : public NavComponentsTest {
protected:
    void SetUp() override {
        Ground("Strip", -10, -1, 10, 1);
        AddFinder();
        auto& pile = GameObject::Create("Pile");
        // Made a child of the pile so that the cut can also be switched off through its parent.
        cutObject = &GameObject::Create("Cut", &pile.GetTransform());
        auto& cut = cutObject->AddComponent<NavMeshCutComponent>();
        (void)cut;
        // Moved after the component was added, so the pose the cut started with is out of date
        // until a frame takes the new one.
        cutObject->GetTransform().SetPosition({0, 0.5f, 0});
        ScanNow();
        pileObject = &pile;
        seeker = &Unit({-5, 0, 0}).AddComponent<PathSeekerComponent>();
    }
    // Partial means the cut blocks the strip, Complete that the far end was reached.
    PathState Across() { return Search(*seeker, {-5, 0, 0}, {5, 0, 0})->State(); }

    GameObject* pileObject = nullptr;
    GameObject* cutObject = nullptr;
    PathSeekerComponent* seeker = nullptr;
};

TEST_F(CutComponentTest, CutsWhileLiveWhereItsTransformIs) {
    auto& cut = *pileObject->GetComponentInChildren<NavMeshCutComponent>(true);
    // Placed after the cut was made: the finder takes the pose before its update.
    engine.RunFrame();
    EXPECT_TRUE(cut.IsCutting());
    EXPECT_EQ(Across(), PathState::Partial);

    // No extra frame is needed after a switch: the one run by Search applies it before the path is
    // answered.
    cut.SetEnabled(false);
    EXPECT_EQ(Across(), PathState::Complete);
    cut.SetEnabled(true);
    EXPECT_EQ(Across(), PathState::Partial);

    pileObject->SetActive(false);
    EXPECT_EQ(Across(), PathState::Complete);
    pileObject->SetActive(true);
    EXPECT_EQ(Across(), PathState::Partial);

    // x = 8 is still on the strip but beyond the walk from -5 to 5.
    cutObject->GetTransform().SetPosition({8, 0.5f, 0});  // moved out of the way
    engine.RunFrame();
    EXPECT_EQ(Across(), PathState::Complete);
}

}  // namespace
}  // namespace Kestrel::Nav
