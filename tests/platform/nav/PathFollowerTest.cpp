/*
 * Drives PathFollower agents over a walled ground and checks where they stop, how fast they move
 * and which way they face. A test gives a follower a destination and then lets time pass through
 * world.Run, whose updates answer the path search and carry the agent on by one Step each. Since
 * the search is answered in an update, tests run a few updates before they expect a path or a
 * speed. The fixture builds the mesh before the test body starts, while the replanning test builds
 * its own world because it needs smaller tiles.
 */
#include "platform/nav/PathFollower.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/nav/NavMeshCut.h"
#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav {
namespace {

using Testing::AgentRadius;
using Testing::NavWorld;
using Testing::Step;

class PathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::AddWalledGround(*world.stage);
        world.Build();
    }

    // Runs until the follower reached its path's end (or gives up), checking every step.
    int RunToEnd(PathFollower& follower, int limit = 2000) {
        int updates = 0;
        // Running into the limit records no failure here, so callers have to check
        // ReachedEndOfPath or the final distance themselves. A follower that has already arrived
        // gets no update at all.
        while (!follower.ReachedEndOfPath() && updates < limit) {
            const Vec3 before = follower.Position();
            world.Run(1);
            ++updates;
            const Vec3 after = follower.Position();
            // No update may carry the agent further than its top speed allows, which also rules
            // out a jump when it takes up a new path. The small addend absorbs rounding.
            EXPECT_LE(HorizontalDistance(before, after), follower.MaxSpeed() * Step + 1e-4f);
            // Contour simplification may bring the mesh edge a little nearer the wall than the radius.
            const bool inWall = std::abs(after.x) < 1.2f && std::abs(after.z) < 4.2f;
            // The bounds 1.2 and 4.2 lie halfway between the wall's faces at 1 and 4 and the
            // nominal mesh edge at 1.4 and 4.4, one agent radius further out.
            EXPECT_FALSE(inWall) << "at " << after.x << ", " << after.z;
        }
        return updates;
    }

    // Googletest makes a new fixture object for each test, so no mesh or finder carries over. It
    // also outlives the followers, which are locals of the test bodies and are given its finder.
    NavWorld world;
};

TEST_F(PathFollowerTest, WalksAroundTheWallAndStopsWithinTheEndDistance) {
    for (const float endDistance : {0.2f, 2.0f}) {
        SCOPED_TRACE(endDistance);
        PathFollower follower(world.finder, {-5, 0, 0});
        follower.SetMaxSpeed(4);
        follower.SetEndReachedDistance(endDistance);
        follower.SetDestination({5, 0, 0});
        RunToEnd(follower);
        ASSERT_TRUE(follower.ReachedEndOfPath());
        const float left = HorizontalDistance(follower.Position(), {5, 0, 0});
        EXPECT_LE(left, endDistance + 1e-3f);
        // The agent halts in the first update that brings it within the end distance, so it may be
        // nearer by at most one update's travel, 4 * Step. With 2.0 it has to stay about 2 short
        // instead of walking on to the target.
        EXPECT_GE(left, endDistance - 4 * Step - 1e-3f);
        const Vec3 stoppedAt = follower.Position();
        world.Run(20);
        EXPECT_EQ(follower.Position(), stoppedAt);
        EXPECT_EQ(follower.Velocity(), Vec3{});
    }
}

TEST_F(PathFollowerTest, CanMoveAndStoppedHoldTheAgentButKeepItsPath) {
    struct Case {
        std::string name;
        // True means held for both switches, which is why the SetCanMove case inverts its
        // argument.
        void (*hold)(PathFollower&, bool);
    };
    const std::vector<Case> cases = {
        {"can move off", [](PathFollower& f, bool held) { f.SetCanMove(!held); }},
        {"stopped", [](PathFollower& f, bool held) { f.SetIsStopped(held); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathFollower follower(world.finder, {-5, 0, -8});
        follower.SetMaxSpeed(3);
        follower.SetDestination({5, 0, -8});
        world.Run(10);
        const float moving = follower.Velocity().Magnitude();
        EXPECT_NEAR(moving, 3, 0.01f);
        c.hold(follower, true);
        // One update is granted for the hold to take effect before the resting place is noted.
        world.Run(1);
        const Vec3 heldAt = follower.Position();
        world.Run(10);
        EXPECT_EQ(follower.Position(), heldAt);
        EXPECT_EQ(follower.Velocity(), Vec3{});
        EXPECT_TRUE(follower.HasPath());
        c.hold(follower, false);
        // A single update has to restore full speed, which works because the path was kept and no
        // search has to be awaited.
        world.Run(1);
        EXPECT_NEAR(follower.Velocity().Magnitude(), 3, 0.01f);
    }
}

TEST_F(PathFollowerTest, TeleportDropsThePathAndLandsOnTheMesh) {
    PathFollower follower(world.finder, {-5, 0, -8});
    follower.SetMaxSpeed(3);
    follower.SetDestination({5, 0, -8});
    world.Run(10);
    ASSERT_TRUE(follower.HasPath());

    follower.Teleport({0.3f, 0, 6});
    EXPECT_FALSE(follower.HasPath());
    EXPECT_EQ(follower.Velocity(), Vec3{});
    EXPECT_NEAR(follower.Position().x, 0.3f, 0.05f);
    EXPECT_NEAR(follower.Position().z, 6, 0.05f);
    // Into the wall: put beside it.
    follower.Teleport({-0.3f, 0, 0});
    // From x = -0.3 the mesh edge at -1.4 is 1.1 away and the one at 1.4 is 1.7 away, so only the
    // left side is the nearest place.
    EXPECT_NEAR(follower.Position().x, -1 - AgentRadius, 0.05f);

    // The destination stands and is searched from the new place.
    RunToEnd(follower);
    EXPECT_LE(HorizontalDistance(follower.Position(), {5, 0, -8}), follower.EndReachedDistance() + 1e-3f);
}

TEST_F(PathFollowerTest, FollowsADestinationThatMovesEveryFrame) {
    PathFollower follower(world.finder, {-8, 0, -8});
    follower.SetMaxSpeed(4);
    Vec3 target{-8, 0, 8};
    // The target walks along z = 8 and then stands; the follower is told every frame.
    for (int i = 0; i < 300; ++i) {
        if (i < 200) {
            // 200 frames of 0.08 take the target 16 units, from x = -8 to 8. The last 100 frames
            // repeat an unchanged destination.
            target.x += 0.08f;
        }
        follower.SetDestination(target);
        world.Run(1);
    }
    RunToEnd(follower);
    EXPECT_LE(HorizontalDistance(follower.Position(), target), follower.EndReachedDistance() + 1e-3f);
}

TEST_F(PathFollowerTest, SmallMovesOfTheDestinationNeedNoNewSearch) {
    PathFollower follower(world.finder, {-8, 0, -8});
    follower.SetMaxSpeed(4);
    follower.SetRepathInterval(1000);  // no search but the first within this test
    follower.SetDestination({-2, 0, -8});
    world.Run(5);
    ASSERT_TRUE(follower.HasPath());
    const Vec3 moved{-2, 0, -7.5f};
    follower.SetDestination(moved);
    RunToEnd(follower);
    // Measured to the moved point: with no second search due, the end of the existing path itself
    // has to shift by 0.5 in z.
    EXPECT_LE(HorizontalDistance(follower.Position(), moved), follower.EndReachedDistance() + 1e-3f);
}

TEST(PathFollowerReplan, FindsANewWayWhenACutClosesItsPathAhead) {
    // Small tiles, so that the cut rebuilds tiles ahead of the agent but not the one it stands on.
    PathFinderSettings settings;
    settings.tileSize = 16;
    NavWorld world(settings);
    Testing::AddWalledGround(*world.stage);
    world.Build();
    // Starting at z = 3 makes the way round the wall's upper end the shorter one, about 10.5
    // against 19.3 round the lower end, so the first path leads through the place the cut will
    // close.
    PathFollower follower(world.finder, {-5, 0, 3});
    follower.SetMaxSpeed(4);
    follower.SetDestination({5, 0, 3});
    world.Run(5);
    ASSERT_TRUE(follower.HasPath());
    NavMeshCutSettings gate;
    gate.size = {2, 2, 8};
    // Centred at z = 7 and 8 long, the cut spans z = 3 to 11. It overlaps the wall's end at 4 and
    // passes the ground's edge at 10, leaving no gap on that side.
    NavMeshCut cut(world.finder, gate, {0, 1, 7});
    for (int i = 0; i < 1000 && !follower.ReachedEndOfPath(); ++i) {
        world.Run(1);
    }
    EXPECT_TRUE(follower.ReachedEndOfPath());
    EXPECT_LE(HorizontalDistance(follower.Position(), {5, 0, 3}), follower.EndReachedDistance() + 1e-3f);
}

TEST_F(PathFollowerTest, TurnsTowardsItsMovementAtTheRotationSpeed) {
    PathFollower turning(world.finder, {-5, 0, -8});
    PathFollower fixed(world.finder, {-5, 0, -6});
    fixed.SetEnableRotation(false);
    for (PathFollower* follower : {&turning, &fixed}) {
        follower->SetMaxSpeed(3);
        follower->SetRotationSpeed(180);
        follower->SetDestination(follower->Position() + Vec3{10, 0, 0});
    }
    world.Run(3);  // the search, then a first step of turning
    const float firstTurn = turning.Rotation().Yaw();
    EXPECT_GT(firstTurn, 0);
    // Of the three updates at most two may turn the agent, each by no more than 180 * Step
    // degrees.
    EXPECT_LE(firstTurn, 2 * 180 * Step + 1e-3f);
    world.Run(40);
    EXPECT_NEAR(turning.Rotation().Yaw(), 90, 0.1f);  // facing +x
    EXPECT_EQ(fixed.Rotation(), Quat::Identity());
}

TEST_F(PathFollowerTest, ManualStepsMoveOnlyWhenFinalized) {
    PathFollower follower(world.finder, {-5, 0, 0});
    follower.SetCanMove(false);
    world.Run(1);

    follower.Move({1, 0, 0});
    follower.Move({1, 0, 0});
    Vec3 next;
    Quat rotation;
    follower.MovementUpdate(Step, next, rotation);
    // The two moves add up, -5 + 1 + 1 = -3, but MovementUpdate only proposes the result; the
    // agent itself is still at -5.
    EXPECT_NEAR(next.x, -3, 1e-4f);
    EXPECT_NEAR(follower.Position().x, -5, 1e-4f);
    follower.FinalizeMovement(next, Quat::FromYaw(90));
    EXPECT_NEAR(follower.Position().x, -3, 0.01f);
    EXPECT_NEAR(follower.Rotation().Yaw(), 90, 0.01f);
    // Velocity comes from the finalized displacement, 2 units in one Step, even though no speed
    // was set.
    EXPECT_NEAR(follower.Velocity().x, 2 / Step, 0.5f);

    // Constrained, a step into the wall ends at its side; free, it goes through.
    follower.Move({3, 0, 0});
    follower.MovementUpdate(Step, next, rotation);
    follower.FinalizeMovement(next, rotation);
    EXPECT_NEAR(follower.Position().x, -1 - AgentRadius, 0.05f);
    follower.SetConstrainInsideGraph(false);
    // From -1.4 this leads to 0, the middle of the wall, which the mesh does not cover.
    follower.Move({1.4f, 0, 0});
    follower.MovementUpdate(Step, next, rotation);
    follower.FinalizeMovement(next, rotation);
    EXPECT_NEAR(follower.Position().x, 0, 0.05f);

    // The automatic update leaves a follower that cannot move where its script put it.
    world.Run(5);
    EXPECT_NEAR(follower.Position().x, 0, 0.05f);
    EXPECT_EQ(follower.Velocity(), Vec3{});
}

TEST_F(PathFollowerTest, DisabledFollowerStandsStill) {
    PathFollower follower(world.finder, {-5, 0, -8});
    follower.SetMaxSpeed(3);
    follower.SetDestination({5, 0, -8});
    follower.SetEnabled(false);
    world.Run(20);
    EXPECT_NEAR(follower.Position().x, -5, 1e-4f);
    // No new destination is given, so the one set before disabling must still hold. Passing -4.5
    // takes more than half a unit of travel within the 20 updates.
    follower.SetEnabled(true);
    world.Run(20);
    EXPECT_GT(follower.Position().x, -4.5f);
}

}  // namespace
}  // namespace Kestrel::Nav
