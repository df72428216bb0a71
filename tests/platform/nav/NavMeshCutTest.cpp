#include "platform/nav/NavMeshCut.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav {
namespace {

using Testing::NavWorld;

// How far the nearest walkable point lies from `probe`: 0 when the probe stands on the mesh.
float Shift(const PathFinder& finder, Vec3 probe) {
    const auto nearest = finder.GetNearest(probe);
    return nearest ? HorizontalDistance(*nearest, probe) : 1e9f;
}

NavMeshCutSettings Box(Vec3 size, Vec3 center = {}) {
    NavMeshCutSettings settings;
    settings.size = size;
    settings.center = center;
    return settings;
}

NavMeshCutSettings Cylinder(float radius, float height) {
    NavMeshCutSettings settings;
    settings.shape = NavMeshCutShape::Cylinder;
    settings.radius = radius;
    settings.height = height;
    return settings;
}

float PathLength(NavWorld& world, Vec3 from, Vec3 to) {
    const auto path = world.finder.RequestPath(from, to);
    world.Run(1);
    EXPECT_EQ(path->State(), PathState::Complete);
    return path->GetTotalLength();
}

TEST(NavMeshCutShapes, CutTheirShapeWidenedByTheAgentRadius) {
    struct Case {
        std::string name;
        NavMeshCutSettings settings;
        Vec3 position;
        float yaw;
        Vec3 inside;
        float insideShift;  // from the probe to the widened edge of the hole
        Vec3 outside;
    };
    const std::vector<Case> cases = {
        // Half width 1 + radius 0.4: a probe 0.2 from the centre moves 1.2 out.
        {"box", Box({2, 2, 2}), {5, 0, 5}, 0, {5.2f, 0, 5}, 1.2f, {7.5f, 0, 5}},
        {"box offset from its object",
         Box({2, 2, 2}, {3, 0, 0}),
         {2, 0, 5},
         0,
         {5.2f, 0, 5},
         1.2f,
         {2, 0, 5}},
        // A thin wall along local x turned 45 degrees runs from (-x, +z) to (+x, -z).
        {"turned box", Box({12, 2, 0.5f}), {0, 0, 0}, 45, {3, 0, -3}, 0.65f, {3, 0, 3}},
        {"cylinder", Cylinder(1, 2), {-5, 0, -5}, 0, {-5, 0, -4.8f}, 1.2f, {-5, 0, -3}},
        // A cut whose height range misses the ground leaves it whole.
        {"above the ground", Box({2, 1, 2}), {5, 3, 5}, 0, {5.2f, 0, 5}, 0, {7.5f, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld world;
        world.stage->AddGround(-10, -10, 10, 10);
        world.Build();
        NavMeshCut cut(world.finder, c.settings, c.position, Quat::FromYaw(c.yaw));
        world.Run(1);
        // Cells are 0.2 wide: a box edge may round out by one cell.
        const float shift = Shift(world.finder, c.inside);
        EXPECT_GE(shift, c.insideShift - 0.1f);
        EXPECT_LE(shift, c.insideShift + 0.25f);
        EXPECT_LT(Shift(world.finder, c.outside), 0.01f);
    }
}

TEST(NavMeshCutLifecycle, HoleIsThereExactlyWhileEnabled) {
    NavWorld world;
    world.stage->AddGround(-10, -10, 10, 10);
    world.Build();
    const Vec3 from{-5, 0, 0};
    const Vec3 to{5, 0, 0};
    const float open = PathLength(world, from, to);
    EXPECT_NEAR(open, 10, 0.01f);

    // A wall across the middle, open only near the ground's edges.
    auto cut = std::make_unique<NavMeshCut>(world.finder, Box({2, 2, 16}), Vec3{0, 1, 0});
    world.Run(1);
    EXPECT_GT(PathLength(world, from, to), 15);
    cut->SetEnabled(false);
    world.Run(1);
    EXPECT_NEAR(PathLength(world, from, to), open, 0.01f);
    cut->SetEnabled(true);
    world.Run(1);
    EXPECT_GT(PathLength(world, from, to), 15);
    cut.reset();
    world.Run(1);
    EXPECT_NEAR(PathLength(world, from, to), open, 0.01f);
}

TEST(NavMeshCutLifecycle, CutsMadeBeforeAScanHoldThroughRescans) {
    PathFinderSettings settings;
    settings.tileRebuildsPerStep = 2;
    NavWorld world(settings);
    world.stage->AddGround(-30, -30, 30, 30);
    std::vector<std::unique_ptr<NavMeshCut>> cuts;
    std::vector<Vec3> centres;
    for (float x = -25; x <= 25; x += 10) {
        for (float z = -25; z <= 25; z += 10) {
            centres.push_back({x, 0, z});
            cuts.push_back(std::make_unique<NavMeshCut>(world.finder, Cylinder(1, 2), centres.back()));
        }
    }
    const auto holes = [&] {
        int count = 0;
        for (const Vec3& centre : centres) {
            count += Shift(world.finder, centre) > 1.2f ? 1 : 0;
        }
        return count;
    };
    world.Build();
    EXPECT_EQ(holes(), static_cast<int>(centres.size()));
    // Raise the ground a little: every tile is rasterized again, and cut again.
    world.stage->boxes[0].center.y += 0.3f;
    world.Build();
    EXPECT_EQ(holes(), static_cast<int>(centres.size()));
    EXPECT_NEAR(world.finder.GetNearest({3, 0, 3})->y, 0.3f, 0.06f);

    // Uncutting many tiles takes a few frames at two tiles per frame; none is forgotten.
    for (auto& cut : cuts) {
        cut->SetEnabled(false);
    }
    world.Run(1);
    EXPECT_GT(holes(), 0);
    int updates = 1;
    while (holes() > 0 && updates < 200) {
        world.Run(1);
        ++updates;
    }
    EXPECT_EQ(holes(), 0);
}

TEST(NavMeshCutLifecycle, MovedCutRecutsOnceItLeftTheUpdateDistance) {
    NavWorld world;
    world.stage->AddGround(-10, -10, 10, 10);
    world.Build();
    auto settings = Box({2, 2, 2});
    settings.updateDistance = 1;
    NavMeshCut cut(world.finder, settings, {-5, 0, 0});
    world.Run(1);

    // Within the update distance the hole stays where it was cut, from -6.4 to -3.6.
    cut.SetPose({-4.1f, 0, 0}, {});
    world.Run(1);
    EXPECT_GT(Shift(world.finder, {-6, 0, 0}), 0.2f);

    cut.SetPose({5, 0, 0}, {});
    world.Run(1);
    EXPECT_LT(Shift(world.finder, {-5, 0, 0}), 0.01f);
    EXPECT_GT(Shift(world.finder, {5, 0, 0}), 1.2f);
}

}  // namespace
}  // namespace Kestrel::Nav
