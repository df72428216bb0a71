/*
 * Builds meshes from small stages of boxes or triangles and checks what PathFinder makes of them:
 * nearest points, walkable faces, scan progress, rescans and rejected settings. The usual course
 * is to give the finder a geometry source, call Scan, and then either finish at once with
 * FinishScan or step frame by frame to watch the work spread out. Queries such as GetNearest and
 * RequestPath then show which parts of the stage became mesh. Expected positions allow for the
 * agent radius, by which the mesh stays back from walls and edges. Most tests step the finder by
 * hand, and the last one attaches it to a frame loop.
 */
#include "platform/nav/PathFinder.h"

#include <recastnavigation/DetourAlloc.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestStage.h"
#include "platform/base/Exceptions.h"
#include "platform/nav/PathFollower.h"
#include "support/FrameHarness.h"
#include "support/LogCapture.h"

namespace Kestrel::Nav {
namespace {

using Testing::AgentRadius;
using Testing::ExpectNear;
using Testing::NavWorld;

// Mesh heights are within half a cell height of the surface.
constexpr float HeightTolerance = 0.06f;

TEST(PathFinderNearest, FindsTheClosestWalkablePoint) {
    NavWorld world;
    Testing::AddWalledGround(*world.stage);
    world.stage->AddGround(20, 20, 30, 30, 5);
    // Two patches around (60, 0, 0): one ahead along x at 9 units, one diagonal at about 9.8,
    // which a search box grown from the query point meets first.
    world.stage->AddGround(68.6f, -1, 70.6f, 1);
    // Drawn in by the agent radius of 0.4, this patch has its near corner at (66.9, 6.9), about
    // 9.76 from the query. A growing box touches it at a half width of 6.9, before reaching the
    // other patch at 9, so taking the first hit would give the wrong answer.
    world.stage->AddGround(66.5f, 6.5f, 68.5f, 8.5f);
    world.Build();

    struct Case {
        std::string name;
        Vec3 query;
        std::optional<Vec3> expected;
    };
    // The wall's face is at x = -1 and the mesh ends 0.4 before it, so the probe at -0.3 inside
    // the wall lands at -1.4. Likewise the ground's edge at 10 gives 9.6.
    const std::vector<Case> cases = {
        {"on open ground", {5, 0, 5}, Vec3{5, 0, 5}},
        {"above the ground", {5, 3, -5}, Vec3{5, 0, -5}},
        {"inside the wall", {-0.3f, 0, 0}, Vec3{-1 - AgentRadius, 0, 0}},
        {"beyond the edge", {15, 0, 0}, Vec3{10 - AgentRadius, 0, 0}},
        {"beyond the edge at negative coordinates", {-15, 0, -3}, Vec3{-10 + AgentRadius, 0, -3}},
        {"on a raised platform", {25, 7, 25}, Vec3{25, 5, 25}},
        {"nearest, not first met", {60, 0, 0}, Vec3{69 + 0.0f, 0, 0}},
        {"beyond the search distance", {500, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto nearest = world.finder.GetNearest(c.query);
        // Compared first, so that a missing result fails here and the optional is read only when
        // both hold a value.
        ASSERT_EQ(nearest.has_value(), c.expected.has_value());
        if (nearest) {
            // Edges round inwards by up to one cell (0.2), depending on how they meet the cells.
            EXPECT_NEAR(nearest->x, c.expected->x, 0.21f);
            EXPECT_NEAR(nearest->y, c.expected->y, HeightTolerance);
            EXPECT_NEAR(nearest->z, c.expected->z, 0.21f);
        }
    }
}

// Geometry given as triangle soups: only upward faces no steeper than the agent's slope walk.
class SoupSource final : public INavGeometrySource {
public:
    void CollectGeometry(NavGeometry& geometry) override {
        geometry.AddTriangles(transform, vertices, indices);
    }
    NavTransform transform;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

TEST(PathFinderGeometry, WalksOnlyUpwardFacesWithinTheSlope) {
    const std::vector<Vec3> square = {{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}};
    // For the first triangle the edges (0, 0, 8) and (8, 0, 8) have the cross product (0, 64, 0),
    // pointing up. Swapping the last two indices, as the other list does, turns the face down.
    const std::vector<int> clockwise = {0, 1, 2, 0, 2, 3};
    const std::vector<int> counterClockwise = {0, 2, 1, 0, 3, 2};
    struct Case {
        std::string name;
        NavTransform transform;
        std::vector<int> indices;
        Vec3 probe;
        bool walkable;
    };
    // The scaled square covers x from 30 - 8 to 30 + 8, so the probe at 36 is on it, while an
    // unscaled one would end at 34. The tilts are quaternions about x and hold the sine and cosine
    // of half the angle: 0.2618 radians is 15 degrees, for a turn of 30.
    const std::vector<Case> cases = {
        {"flat, facing up", {}, clockwise, {0, 0, 0}, true},
        {"flat, facing down", {}, counterClockwise, {0, 0, 0}, false},
        {"moved and scaled", {{30, 2, 0}, {}, {2, 1, 2}}, clockwise, {36, 2, 0}, true},
        {"tilted 30 degrees", {{}, {std::sin(0.2618f), 0, 0, std::cos(0.2618f)}}, clockwise, {0, 0, 0}, true},
        {"tilted 60 degrees",
         {{}, {std::sin(0.5236f), 0, 0, std::cos(0.5236f)}},
         clockwise,
         {0, 0, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<SoupSource>();
        source->transform = c.transform;
        source->vertices = square;
        source->indices = c.indices;
        PathFinder finder({}, nullptr);
        finder.SetGeometrySource(source);
        finder.Scan();
        finder.FinishScan();
        const auto nearest = finder.GetNearest(c.probe);
        // The distance limit keeps a point found elsewhere on the mesh from counting as a walkable
        // probe.
        EXPECT_EQ(nearest.has_value() && Distance(*nearest, c.probe) < 0.3f, c.walkable);
    }
}

TEST(PathFinderGeometry, MirroredBoxStillWalksOnItsTop) {
    NavGeometry geometry;
    // A scale of -1 along x reverses the winding of the triangles, so the top would face down and
    // drop out of the mesh unless the box makes up for it. The centre at -0.5 with a height of 1
    // puts the top at y = 0.
    geometry.AddBox(NavTransform{{0, -0.5f, 0}, {}, {-1, 1, 1}}, {}, {8, 1, 8});
    struct Fixed final : INavGeometrySource {
        explicit Fixed(NavGeometry g) : geometry(std::move(g)) {}
        void CollectGeometry(NavGeometry& out) override { out = geometry; }
        NavGeometry geometry;
    };
    PathFinder finder({}, nullptr);
    finder.SetGeometrySource(std::make_shared<Fixed>(geometry));
    finder.Scan();
    finder.FinishScan();
    const auto nearest = finder.GetNearest({1, 0, 1});
    ASSERT_TRUE(nearest);
    ExpectNear(*nearest, {1, 0, 1}, HeightTolerance);
}

TEST(PathFinderGeometry, RejectsMalformedTriangleLists) {
    NavGeometry geometry;
    const std::vector<Vec3> vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three rules are broken in turn: the index count must be a multiple of three, an index must
    // be below the vertex count (3 is one past the end here), and it must not be negative.
    EXPECT_THROW(geometry.AddTriangles({}, vertices, std::vector<int>{0, 1}), ArgumentException);
    EXPECT_THROW(geometry.AddTriangles({}, vertices, std::vector<int>{0, 1, 3}), ArgumentOutOfRangeException);
    EXPECT_THROW(geometry.AddTriangles({}, vertices, std::vector<int>{0, -1, 2}),
                 ArgumentOutOfRangeException);
    // The bad lists begin with valid indices, so this also shows that a rejected list leaves
    // nothing half added.
    EXPECT_TRUE(geometry.Empty());
}

TEST(PathFinderScan, SpreadsOverFramesAndReportsProgress) {
    PathFinderSettings settings;
    settings.tileSize = 32;  // 6.4 units: the ground below covers 4 by 4 tiles
    settings.tilesPerScanStep = 2;
    NavWorld world(settings);
    world.stage->AddGround(-10, -10, 10, 10);

    EXPECT_FALSE(world.finder.IsScanning());
    EXPECT_EQ(world.finder.ScanProgress(), 1.0f);
    world.finder.Scan();
    EXPECT_TRUE(world.finder.IsScanning());
    EXPECT_EQ(world.finder.ScanProgress(), 0.0f);
    int frames = 0;
    float lastProgress = 0;
    while (world.finder.IsScanning()) {
        world.Run(1);
        ++frames;
        // The step that ends the scan is left out, since progress is compared only between steps
        // of a running scan.
        if (world.finder.IsScanning()) {
            EXPECT_GT(world.finder.ScanProgress(), lastProgress);
            lastProgress = world.finder.ScanProgress();
        }
        ASSERT_LE(frames, 100);
    }
    // 20 units over 6.4 need 4 tiles a side, so 16 tiles at 2 per step take 8 steps.
    EXPECT_EQ(frames, 8);
    EXPECT_TRUE(world.finder.GetNearest({3, 0, 3}));

    // A rescan redoes only the tiles whose geometry changed: none, then the four around a step
    // added at a tile corner.
    world.finder.Scan();
    world.Run(1);
    EXPECT_FALSE(world.finder.IsScanning());
    world.stage->AddBlock(6.4f, 6.4f, 0.4f, 0.4f);
    world.finder.Scan();
    // Four changed tiles at 2 per step fit exactly into two steps; redoing the whole ground would
    // take eight.
    world.Run(2);
    EXPECT_FALSE(world.finder.IsScanning());
    // The block reaches 0.2 from its centre and the agent radius adds 0.4, so the nearest mesh is
    // about 0.6 away.
    EXPECT_GT(Distance(*world.finder.GetNearest({6.4f, 0, 6.4f}), {6.4f, 0, 6.4f}), 0.5f);
}

TEST(PathFinderScan, AStageLargerThanTheTileBudgetScansNoMoreTilesThanThat) {
    PathFinderSettings settings;
    settings.maxTiles = 16;
    settings.tilesPerScanStep = 1;
    NavWorld world(settings);
    // 10,000 units square: some 610,000 tiles of 12.8 units.
    world.stage->AddGround(-5000, -5000, 5000, 5000);
    Kestrel::Testing::LogCapture capture;
    world.finder.Scan();
    int frames = 0;
    while (world.finder.IsScanning()) {
        world.Run(1);
        // At one tile per step, the number of steps counts the tiles, so more than 16 of them
        // means the budget was exceeded.
        ASSERT_LE(++frames, settings.maxTiles);
    }
    // The tiles within the budget include the corner with the lowest coordinates, and they are
    // usable.
    EXPECT_TRUE(world.finder.GetNearest({-4990, 0, -4990}));
    // One warning for the whole scan, not one per tile left out.
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "more than 16 tiles"));
}

TEST(PathFinderSettingsTest, ImpossibleSettingsFailBeforeAnythingIsConverted) {
    const auto with = [](auto change) {
        PathFinderSettings settings;
        change(settings);
        return settings;
    };
    // NaN makes ordinary comparisons false, so a check that merely looks for values too small or
    // too large would let it through. A radius of 1e30 can't be converted to an int, which is
    // undefined behaviour in C++. 65536 tiles take 16 bits and 1024 polygons take 10, which leaves
    // 6 of 32 for the salt, while Detour asks for at least 10.
    const PathFinderSettings cases[] = {
        with([](PathFinderSettings& s) { s.cellHeight = 0; }),
        with([](PathFinderSettings& s) { s.cellSize = std::numeric_limits<float>::quiet_NaN(); }),
        with([](PathFinderSettings& s) { s.agentRadius = 1e30f; }),
        with([](PathFinderSettings& s) { s.agentHeight = -1; }),
        with([](PathFinderSettings& s) { s.maxTiles = 2147483647; }),
        with([](PathFinderSettings& s) { s.maxTiles = 0; }),
        // Each within range, but their references would not fit 32 bits with room for a salt.
        with([](PathFinderSettings& s) { s.maxTiles = 65536; s.maxPolysPerTile = 1024; }),
        with([](PathFinderSettings& s) { s.maxSearchNodes = 70000; }),
        with([](PathFinderSettings& s) { s.maxPathPolys = 0; }),
    };
    for (const auto& settings : cases) {
        EXPECT_THROW(PathFinder(settings, nullptr), ArgumentOutOfRangeException);
    }
}

// Fails the n-th Detour allocation from the time it is installed.
struct FailingDetourAllocations {
    explicit FailingDetourAllocations(int failAt) {
        remaining = failAt;
        // The null second argument keeps Detour's default free, which matches the std::malloc used
        // in Alloc.
        dtAllocSetCustom(&Alloc, nullptr);
    }
    // The hook is global to the process, so leaving it installed would affect later tests.
    ~FailingDetourAllocations() { dtAllocSetCustom(nullptr, nullptr); }
    // Exactly one call fails. With failAt 2 the counter goes 1, 0, -1: the second call gets null
    // and later ones succeed again.
    static void* Alloc(std::size_t size, dtAllocHint) { return --remaining == 0 ? nullptr : std::malloc(size); }
    // Static because Detour takes a plain function pointer with no room for an object, so two
    // instances must not be in use at once.
    static inline int remaining = 0;
};

TEST(PathFinderSettingsTest, AMeshThatCannotBeAllocatedCleansUpWhatItHas) {
    // The mesh itself, then its tile array, then its tile lookup: a failure at each leaves nothing
    // behind (the sanitizers check) and touches nothing that was never allocated.
    for (const int failAt : {1, 2, 3}) {
        FailingDetourAllocations failing(failAt);
        EXPECT_ANY_THROW(PathFinder(PathFinderSettings{}, nullptr)) << failAt;
    }
    NavWorld world;  // and allocation works again
    world.stage->AddGround(-5, -5, 5, 5);
    world.Build();
    EXPECT_TRUE(world.finder.GetNearest({0, 0, 0}));
}

TEST(PathFinderScan, FollowsTheGeometryAsTilesOpenAndClose) {
    NavWorld world;
    world.stage->AddGround(-10, -5, 0, 5);
    // AddGround returns an index into the boxes, which stays valid when the vector grows, as a
    // pointer to a box would not.
    const auto bridge = world.stage->AddGround(0, -1, 6, 1);
    const auto farSide = world.stage->AddGround(6, -5, 16, 5);
    world.stage->boxes[bridge].active = false;
    world.Build();

    auto across = world.finder.RequestPath({-5, 0, 0}, {11, 0, 0});
    world.Run(1);
    // Without the bridge the far side can't be reached, so the path stops short of its goal
    // instead of failing.
    EXPECT_EQ(across->State(), PathState::Partial);

    // The bridge opens while an older scan is still running: the newer scan takes over.
    world.finder.Scan();
    world.Run(1);
    world.stage->boxes[bridge].active = true;
    world.finder.Scan();
    EXPECT_TRUE(world.finder.IsScanning());
    while (world.finder.IsScanning()) {
        world.Run(1);
    }
    across = world.finder.RequestPath({-5, 0, 0}, {11, 0, 0});
    world.Run(1);
    EXPECT_EQ(across->State(), PathState::Complete);

    // A tile that closes leaves the mesh with the next scan.
    world.stage->boxes[farSide].active = false;
    world.finder.Scan();
    world.finder.FinishScan();
    const auto nearest = world.finder.GetNearest({11, 0, 0});
    ASSERT_TRUE(nearest);
    // With the far side gone, the closest mesh is on the bridge, which ends at x = 6.
    EXPECT_LT(nearest->x, 6.0f);
}

TEST(PathFinderScan, RunsFromTheFrameLoopWithScaledTime) {
    Kestrel::Testing::FrameHarness harness(0.02f);
    PathFinderSettings settings;
    settings.tilesPerScanStep = 1;
    PathFinder finder(settings, &harness.loop);
    auto stage = std::make_shared<Testing::TestStage>();
    stage->AddGround(-10, -10, 10, 10);
    finder.SetGeometrySource(stage);
    finder.Scan();
    harness.RunFrame();
    EXPECT_TRUE(finder.IsScanning());  // four tiles, one per frame
    // The ground needs 2 tiles of 12.8 units a side, so the fourth frame completes the scan.
    harness.RunFrames(3);
    EXPECT_FALSE(finder.IsScanning());

    PathFollower follower(finder, {-5, 0, 0});
    follower.SetMaxSpeed(2);
    follower.SetDestination({5, 0, 0});
    harness.RunFrames(10);
    const float moved = follower.Position().x + 5;
    // Ten frames of 0.02 seconds at speed 2 cover at most 0.4 units; half of that leaves time for
    // the path search and for getting up to speed.
    EXPECT_GT(moved, 0.2f);
    // Paused game time stops the agents; scans and searches still advance.
    harness.Time().SetTimeScale(0);
    const Vec3 before = follower.Position();
    finder.Scan();
    harness.RunFrames(4);
    EXPECT_EQ(follower.Position(), before);
    EXPECT_FALSE(finder.IsScanning());
}

}  // namespace
}  // namespace Kestrel::Nav
