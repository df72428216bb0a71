#include "platform/nav/AvoidanceController.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/base/Exceptions.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathFollower.h"
#include "platform/nav/PathSeeker.h"

namespace Kestrel::Nav {
namespace {

using Testing::NavWorld;
using Testing::Step;

// An agent with a follower and a controller, as a unit has.
struct Agent {
    Agent(PathFinder& finder, Vec3 position, float speed = 2)
        : follower(finder, position), avoidance(follower) {
        follower.SetMaxSpeed(speed);
    }
    PathFollower follower;
    AvoidanceController avoidance;
};

class AvoidanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.stage->AddGround(-10, -10, 10, 10);
        world.Build();
    }
    NavWorld world;
};

TEST_F(AvoidanceTest, AgentsWalkingHeadOnPassWithoutOverlapping) {
    Agent a(world.finder, {-6, 0, 0});
    Agent b(world.finder, {6, 0, 0.1f});
    a.follower.SetDestination({6, 0, 0});
    b.follower.SetDestination({-6, 0, 0});
    float closest = 100;
    for (int i = 0; i < 600; ++i) {
        world.Run(1);
        closest = std::min(closest, HorizontalDistance(a.follower.Position(), b.follower.Position()));
    }
    EXPECT_GE(closest, 0.9f * (a.follower.Radius() + b.follower.Radius()));
    EXPECT_TRUE(a.follower.ReachedEndOfPath());
    EXPECT_TRUE(b.follower.ReachedEndOfPath());
    EXPECT_LT(HorizontalDistance(a.follower.Position(), {6, 0, 0}), 0.25f);
}

TEST_F(AvoidanceTest, LockedAgentHoldsItsGroundAndIsWalkedAround) {
    Agent standing(world.finder, {0, 0, 0});
    standing.avoidance.SetLocked(true);
    // Straight at the locked agent: 12 units at 2 per second take 300 updates in the open.
    Agent walker(world.finder, {-6, 0, 0});
    walker.follower.SetDestination({6, 0, 0});
    world.Run(1);
    const Vec3 held = standing.follower.Position();
    float closest = 100;
    int updates = 0;
    while (!walker.follower.ReachedEndOfPath() && updates < 1000) {
        world.Run(1);
        ++updates;
        closest = std::min(closest, HorizontalDistance(walker.follower.Position(), held));
        ASSERT_EQ(standing.follower.Position(), held);
    }
    EXPECT_GE(closest, 0.9f * (standing.follower.Radius() + walker.follower.Radius()));
    // Around it without crawling along it.
    EXPECT_LT(updates, 360);
}

// Overlapping pairs anywhere on the stage, across cell edges of any proximity structure and at
// negative coordinates, several at once and far apart: each pair is parted, and a locked agent
// keeps its place while the other gives way.
TEST_F(AvoidanceTest, OverlappingAgentsArePartedWhereverTheyStand) {
    struct Pair {
        Vec3 first;
        Vec3 second;
        bool firstLocked;
    };
    const Pair pairs[] = {
        {{-1.05f, 0, 0.3f}, {-0.95f, 0, 0.3f}, false},
        {{4.2f, 0, 2.95f}, {4.2f, 0, 3.05f}, false},
        {{-7.02f, 0, -6.02f}, {-6.98f, 0, -5.98f}, false},
        {{6.0f, 0, -5.95f}, {6.05f, 0, -6.05f}, true},
        {{0.01f, 0, 8.0f}, {-0.01f, 0, 8.0f}, true},
    };
    std::vector<std::unique_ptr<Agent>> agents;
    for (const Pair& pair : pairs) {
        agents.push_back(std::make_unique<Agent>(world.finder, pair.first));
        agents.back()->avoidance.SetLocked(pair.firstLocked);
        agents.push_back(std::make_unique<Agent>(world.finder, pair.second));
    }
    world.Run(1);
    std::vector<Vec3> held;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        held.push_back(agents[2 * i]->follower.Position());
    }
    world.Run(30);
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        const PathFollower& a = agents[2 * i]->follower;
        const PathFollower& b = agents[2 * i + 1]->follower;
        EXPECT_GE(HorizontalDistance(a.Position(), b.Position()), 0.9f * (a.Radius() + b.Radius())) << i;
        if (pairs[i].firstLocked) {
            EXPECT_EQ(a.Position(), held[i]) << i;
        }
    }
}

TEST_F(AvoidanceTest, TargetSteersForOneUpdateWithoutPassingTheEnd) {
    Agent agent(world.finder, {0, 0, 0}, 5);
    world.Run(1);
    // Towards +z at 3, capped by a maximum of 2.
    for (int i = 0; i < 30; ++i) {
        agent.avoidance.SetTarget({0, 0, 10}, 3, 2, {0, 0, 10});
        world.Run(1);
    }
    EXPECT_NEAR(agent.follower.Velocity().z, 2, 0.05f);
    EXPECT_NEAR(agent.follower.Velocity().x, 0, 0.05f);
    EXPECT_NEAR(agent.follower.Rotation().Yaw(), 0, 1);

    // Without a new target the agent comes to rest.
    world.Run(10);
    const Vec3 rest = agent.follower.Position();
    world.Run(5);
    EXPECT_LT(HorizontalDistance(agent.follower.Position(), rest), 1e-3f);

    // A far target with a near end of path: the agent stops at the end.
    const Vec3 end = rest + Vec3{1, 0, 0};
    for (int i = 0; i < 100; ++i) {
        agent.avoidance.SetTarget(rest + Vec3{10, 0, 0}, 2, 2, end);
        world.Run(1);
    }
    EXPECT_LE(agent.follower.Position().x, end.x + 0.02f);
    EXPECT_GT(agent.follower.Position().x, end.x - 0.1f);
}

TEST_F(AvoidanceTest, AgentThatCannotMoveIgnoresItsTarget) {
    Agent agent(world.finder, {0, 0, 0});
    world.Run(1);
    const Vec3 start = agent.follower.Position();
    agent.follower.SetCanMove(false);
    for (int i = 0; i < 20; ++i) {
        agent.avoidance.SetTarget({0, 0, 10}, 2, 2, {0, 0, 10});
        world.Run(1);
    }
    EXPECT_EQ(agent.follower.Position(), start);
    EXPECT_EQ(agent.avoidance.Velocity(), Vec3{});
}

TEST(NavLifetime, PartsOutlivingEachOtherInAnyOrderAreSafe) {
    // Parts destroyed before the finder, in both orders, and parts left after the finder.
    auto world = std::make_unique<NavWorld>();
    world->stage->AddGround(-10, -10, 10, 10);
    world->Build();
    {
        auto follower = std::make_unique<PathFollower>(world->finder, Vec3{0, 0, 0});
        auto avoidance = std::make_unique<AvoidanceController>(*follower);
        follower->SetDestination({5, 0, 0});
        world->Run(3);
        follower.reset();
        world->Run(1);
        avoidance.reset();
    }
    auto follower = std::make_unique<PathFollower>(world->finder, Vec3{0, 0, 0});
    auto avoidance = std::make_unique<AvoidanceController>(*follower);
    auto seeker = std::make_unique<PathSeeker>(world->finder);
    follower->SetDestination({5, 0, 0});
    seeker->StartPath({0, 0, 0}, {5, 0, 0});
    world->Run(3);
    world.reset();
    follower->SetDestination({0, 0, 5});
    follower->Teleport({1, 0, 1});
    EXPECT_THROW(seeker->StartPath({0, 0, 0}, {1, 0, 0}), InvalidOperationException);
    avoidance.reset();
    follower.reset();
}

}  // namespace
}  // namespace Kestrel::Nav
