/*
 * Checks how path requests are queued, searched and reported, both straight through the finder and
 * through a PathSeeker. A request returns a pending NavPath at once; later updates, driven by
 * world.Run, search it, fill in its points and state and then call back. With default settings one
 * update is enough for a search, so most tests run once and look at the result. The budget tests
 * cut the iterations per step to stretch a search over several updates, and so reach the states in
 * between.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/nav/NavMeshCut.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathSeeker.h"

namespace Kestrel::Nav {
namespace {

using Testing::AgentRadius;
using Testing::NavWorld;

class PathRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::AddWalledGround(*world.stage);
        // Added before Build so that the island is part of the mesh. It starts at x = 20, 10 units
        // beyond the ground's edge, so a target on it snaps to the mesh and yet has no connection.
        world.stage->AddGround(20, -5, 30, 5);  // an island nothing leads to
        world.Build();
    }

    std::shared_ptr<NavPath> Search(Vec3 from, Vec3 to) {
        auto path = world.finder.RequestPath(from, to);
        // The returned path is finished only because one update covers a whole search under the
        // default budget; with a small pathIterationsPerStep it could still be pending.
        world.Run(1);
        return path;
    }

    NavWorld world;
};

TEST_F(PathRequestTest, ReportsStatePointsAndLength) {
    struct Case {
        std::string name;
        Vec3 from;
        Vec3 to;
        PathState state;
        // Left empty for the failing searches, which then must have no points and, with both
        // length bounds at 0, no length either.
        std::optional<Vec3> lastPoint;
        float minLength;
        float maxLength;
        // Off for the island, where only the x of the ground's edge is pinned down and the end may
        // lie anywhere along it.
        bool checkLastZ = true;
    };
    // Wall half-width plus agent radius, 1.4. A path from x = -5 to the wall's side is therefore 5
    // - 1.4 = 3.6 long, the middle of the 3.5 to 3.7 allowed below.
    const float corner = 1 + AgentRadius;
    const std::vector<Case> cases = {
        {"straight over open ground",
         {-5, 0, -8},
         {5, 0, -8},
         PathState::Complete,
         Vec3{5, 0, -8},
         9.99f,
         10.01f},
        // Around the wall: via the corners (±1.4, ±4.4), about 2 × 5.69 + 2.8.
        {"around the wall", {-5, 0, 0}, {5, 0, 0}, PathState::Complete, Vec3{5, 0, 0}, 13.9f, 14.6f},
        // An end inside the wall snaps to the wall's side: complete, but short of the target.
        {"to a point inside the wall",
         {-5, 0, 0},
         {-0.5f, 0, 0},
         PathState::Complete,
         Vec3{-corner, 0, 0},
         3.5f,
         3.7f},
        // The island cannot be reached: the path ends at the edge of the ground nearest to it.
        {"to the island",
         {-5, 0, 0},
         {25, 0, 0},
         PathState::Partial,
         Vec3{10 - AgentRadius, 0, 0},
         14.5f,
         20,
         false},
        {"from far off the mesh", {500, 0, 0}, {5, 0, 0}, PathState::Error, std::nullopt, 0, 0},
        {"to far off the mesh", {5, 0, 0}, {0, 0, 500}, PathState::Error, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = Search(c.from, c.to);
        EXPECT_EQ(path->State(), c.state);
        EXPECT_GE(path->GetTotalLength(), c.minLength);
        EXPECT_LE(path->GetTotalLength(), c.maxLength);
        if (c.lastPoint) {
            // Asserted rather than expected, as front() and back() on an empty vector would be
            // undefined.
            ASSERT_GE(path->VectorPath().size(), 2u);
            EXPECT_NEAR(path->VectorPath().front().x, c.from.x, 0.05f);
            EXPECT_NEAR(path->VectorPath().front().z, c.from.z, 0.05f);
            EXPECT_NEAR(path->VectorPath().back().x, c.lastPoint->x, 0.05f);
            if (c.checkLastZ) {
                EXPECT_NEAR(path->VectorPath().back().z, c.lastPoint->z, 0.05f);
            }
        } else {
            EXPECT_TRUE(path->VectorPath().empty());
        }
    }
}

TEST_F(PathRequestTest, CallsBackOnceInALaterUpdate) {
    std::vector<std::shared_ptr<NavPath>> calls;
    std::shared_ptr<NavPath> followUp;
    const auto path =
        world.finder.RequestPath({-5, 0, 0}, {5, 0, 0}, [&](const std::shared_ptr<NavPath>& done) {
            calls.push_back(done);
            // Asking again from inside the callback queues for a later update.
            followUp = world.finder.RequestPath({5, 0, 0}, {-5, 0, 0});
        });
    // Neither the search nor the callback may run inside RequestPath, so the caller has its handle
    // before it is called back.
    EXPECT_EQ(path->State(), PathState::Pending);
    EXPECT_TRUE(calls.empty());
    world.Run(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], path);
    EXPECT_EQ(path->State(), PathState::Complete);
    ASSERT_TRUE(followUp);
    // The update that ran the callback must not also serve what the callback queued; otherwise a
    // callback that keeps asking could hold up a single update without end.
    EXPECT_EQ(followUp->State(), PathState::Pending);
    world.Run(2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(followUp->State(), PathState::Complete);
}

TEST_F(PathRequestTest, FailingCallbackDoesNotStopTheOthers) {
    int called = 0;
    // Queued first, so its exception comes before the second callback is due. It must neither skip
    // that one nor escape from Run.
    world.finder.RequestPath({-5, 0, 0}, {5, 0, 0},
                             [](const auto&) { throw std::runtime_error("callback fails"); });
    world.finder.RequestPath({-5, 0, 0}, {5, 0, 0}, [&](const auto&) { ++called; });
    world.Run(1);
    EXPECT_EQ(called, 1);
}

TEST_F(PathRequestTest, SeekerGoneBeforeItsPathEndsItAsAnError) {
    std::optional<PathState> reported;
    auto seeker = std::make_unique<PathSeeker>(world.finder);
    const auto path =
        seeker->StartPath({-5, 0, 0}, {5, 0, 0}, [&](const auto& done) { reported = done->State(); });
    EXPECT_FALSE(seeker->IsDone());
    seeker.reset();
    world.Run(1);
    // An empty optional never equals a value, so this also fails if the callback was not called at
    // all. Whether it comes during reset or in the update after it is left open.
    EXPECT_EQ(reported, PathState::Error);
    // The path is still valid after its seeker is gone because the test shares ownership of it.
    EXPECT_TRUE(path->VectorPath().empty());
}

TEST_F(PathRequestTest, EveryRequestOfASeekerCompletes) {
    PathSeeker seeker(world.finder);
    std::vector<std::string> done;
    seeker.StartPath({-5, 0, 0}, {5, 0, 0}, [&](const auto&) { done.push_back("first"); });
    const auto second =
        seeker.StartPath({-5, 0, -8}, {5, 0, -8}, [&](const auto&) { done.push_back("second"); });
    // The newer request becomes the current path but does not cancel the older one, whose callback
    // still comes, and comes first.
    EXPECT_EQ(seeker.GetCurrentPath(), second);
    world.Run(1);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(seeker.IsDone());
}

// A seeker's finished path that nobody else holds carries its next request; one still held is
// never written over.
TEST_F(PathRequestTest, ASeekerReusesOnlyAFinishedPathNobodyHolds) {
    PathSeeker seeker(world.finder);
    auto held = seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    world.Run(1);
    ASSERT_EQ(held->State(), PathState::Complete);
    // A copy, not a reference: a reference would change along with the path if it were written
    // over.
    const std::vector<Vec3> heldPoints = held->VectorPath();
    auto second = seeker.StartPath({-5, 0, -8}, {5, 0, -8});
    EXPECT_NE(second, held);
    world.Run(1);
    EXPECT_EQ(held->VectorPath().size(), heldPoints.size()) << "the held path keeps its result";
    // The length is compared with that of a fresh search over the same route, since the second
    // request's route is shorter and would show here.
    EXPECT_NEAR(held->GetTotalLength(), Search({-5, 0, 0}, {5, 0, 0})->GetTotalLength(), 1e-4f);

    // Only the address is kept, so that it does not count as a holder. After the reset the seeker
    // alone has this path and may use it again, while the first one is still held by the test.
    const NavPath* reused = second.get();
    second.reset();
    const auto third = seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(third.get(), reused);
    EXPECT_EQ(third->State(), PathState::Pending);
    // The old points must be gone as soon as the path is pending again, not only once the new
    // search ends.
    EXPECT_TRUE(third->VectorPath().empty());
    world.Run(1);
    EXPECT_EQ(third->State(), PathState::Complete);
    EXPECT_EQ(third->VectorPath().size(), heldPoints.size());
    EXPECT_NEAR(third->GetTotalLength(), held->GetTotalLength(), 1e-4f);
}

// The queue keeps its order while it is drained and refilled at once, over many requests.
TEST_F(PathRequestTest, ManyRequestsQueuedWhileOthersEndCompleteInOrder) {
    std::vector<int> done;
    std::vector<std::shared_ptr<NavPath>> paths;
    std::function<void(int)> request = [&](int i) {
        // The index is captured by value because the parameter is gone when the callback runs. The
        // rest is captured by reference, which also lets the callback reach request itself.
        paths.push_back(world.finder.RequestPath({-5, 0, -8}, {5, 0, -8}, [&, i](const auto&) {
            done.push_back(i);
            if (i < 40) {
                // Request 0 ends and queues 40 behind 39, request 1 queues 41, and so on up to 79.
                // Indices from 40 on queue nothing, so the total stays at 80.
                request(i + 40);
            }
        }));
    };
    for (int i = 0; i < 40; ++i) {
        request(i);
    }
    for (int frame = 0; frame < 400 && done.size() < 80; ++frame) {
        world.Run(1);
    }
    ASSERT_EQ(done.size(), 80u);
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
    }
    for (const auto& path : paths) {
        EXPECT_EQ(path->State(), PathState::Complete);
    }
}

TEST(PathRequestBudget, SpreadsSearchesOverFramesInOrder) {
    PathFinderSettings settings;
    settings.pathIterationsPerStep = 3;
    NavWorld world(settings);
    Testing::AddWalledGround(*world.stage);
    world.Build();
    std::vector<int> order;
    const auto first =
        world.finder.RequestPath({-8, 0, 0}, {8, 0, 0}, [&](const auto&) { order.push_back(1); });
    const auto second =
        world.finder.RequestPath({-8, 0, 8}, {8, 0, -8}, [&](const auto&) { order.push_back(2); });
    world.Run(1);
    // Shows that the budget of 3 iterations really interrupts the search, without which the order
    // check would say little about spreading.
    EXPECT_EQ(first->State(), PathState::Pending);
    int updates = 1;
    while (!second->IsDone() && updates < 500) {
        world.Run(1);
        ++updates;
    }
    EXPECT_GT(updates, 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->State(), PathState::Complete);
    EXPECT_EQ(second->State(), PathState::Complete);
}

TEST(PathRequestBudget, SearchSpreadOverAMeshChangeUsesTheNewMesh) {
    PathFinderSettings settings;
    // Small enough that the search is still under way after one update, so the mesh changes in the
    // middle of it.
    settings.pathIterationsPerStep = 2;
    NavWorld world(settings);
    Testing::AddWalledGround(*world.stage);
    world.Build();
    // Going round the top of the wall is shorter from here; a cut then closes that way.
    const auto path = world.finder.RequestPath({-5, 0, 3}, {5, 0, 3});
    world.Run(1);
    ASSERT_EQ(path->State(), PathState::Pending);
    NavMeshCutSettings cut;
    cut.size = {2, 2, 8};
    NavMeshCut gate(world.finder, cut, {0, 1, 7});
    while (!path->IsDone()) {
        world.Run(1);
    }
    ASSERT_EQ(path->State(), PathState::Complete);
    for (const Vec3& point : path->VectorPath()) {
        // Both ends lie at z = 3 and the way round the lower end stays below that, whereas the
        // closed way passes the wall's corner near z = 4.4.
        EXPECT_LT(point.z, 3.5f);
    }
}

TEST(PathRequestNoMesh, FailsBeforeAnyScan) {
    NavWorld world;
    // Build is left out on purpose: the request is still accepted and ends as an error in the next
    // update instead of staying pending.
    Testing::AddWalledGround(*world.stage);
    const auto path = world.finder.RequestPath({-5, 0, 0}, {5, 0, 0});
    world.Run(1);
    EXPECT_EQ(path->State(), PathState::Error);
    EXPECT_FALSE(world.finder.GetNearest({0, 0, 0}));
}

}  // namespace
}  // namespace Kestrel::Nav
