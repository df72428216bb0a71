// links: cobbleton_platform_nav
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/AvoidanceController.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathFollower.h"

#include "AllocationCounter.h"
#include "Ratios.h"

using namespace Kestrel::Nav;

namespace {

// Repeatable pseudo-random numbers, so that every run measures the same work.
struct Lcg {
    // A fixed seed: every new Lcg repeats the same sequence, including the one that places the
    // stage's blocks.
    std::uint32_t state = 12345;
    float Next(float from, float to) {
        // Unsigned arithmetic wraps at 2^32 by definition, so the sequence is the same on every
        // platform. From 12345 the next state is 87628868.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the fraction is at
        // least 0 and below 1. The first draw is 342300 / 16777216, about 0.0204, and Next(-48,
        // 48) turns it into about -46.04.
        return from + (to - from) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Braces evaluate from left to right, so x is always drawn before z. The limit of 48 keeps a
    // block of width 2 on the ground, which ends at 50.
    Vec3 Point() { return {Next(-48, 48), 0, Next(-48, 48)}; }
};

// 100 by 100 units of ground with 50 blocks of 2 by 2 by 2 on it.
class Stage final : public INavGeometrySource {
public:
    // Blocks are drawn once per stage, not per scan, so that repeated scans see the same geometry.
    Stage() {
        Lcg random;
        for (int i = 0; i < 50; ++i) {
            blocks.push_back(random.Point());
        }
    }
    // Reads the block list at the time of the call, so a block added or removed between two scans
    // shows up in the next one.
    void CollectGeometry(NavGeometry& geometry) override {
        // Centered half a unit down with a height of 1, so the top of the ground is at y = 0.
        geometry.AddBox(NavTransform{{0, -0.5f, 0}}, {}, {100, 1, 100});
        for (const Vec3& block : blocks) {
            // The center at y = 1 stands a block of height 2 on the ground; the y stored in the
            // list is not used.
            geometry.AddBox(NavTransform{{block.x, 1, block.z}}, {}, {2, 2, 2});
        }
    }
    std::vector<Vec3> blocks;
};

std::unique_ptr<PathFinder> BuiltStage() {
    auto finder = std::make_unique<PathFinder>(PathFinderSettings{}, nullptr);
    finder->SetGeometrySource(std::make_shared<Stage>());
    // Scan starts the work and FinishScan completes it. Both have to run before the finder is
    // queried.
    finder->Scan();
    finder->FinishScan();
    return finder;
}

}  // namespace

// A whole scan of the stage: collecting the geometry, rasterizing and building every tile.
static void BM_BuildStage(benchmark::State& state) {
    auto stage = std::make_shared<Stage>();
    for (auto _ : state) {
        // A new finder in every iteration, so that no tile is left over from the scan before. Its
        // construction and destruction are part of the time.
        PathFinder finder(PathFinderSettings{}, nullptr);
        finder.SetGeometrySource(stage);
        finder.Scan();
        finder.FinishScan();
        benchmark::DoNotOptimize(finder.IsScanning());
    }
}
BENCHMARK(BM_BuildStage)->Unit(benchmark::kMillisecond);

// A rescan after one more block appeared: only the tiles around it are rasterized again.
static void BM_RescanAfterOneBlock(benchmark::State& state) {
    auto stage = std::make_shared<Stage>();
    PathFinder finder(PathFinderSettings{}, nullptr);
    finder.SetGeometrySource(stage);
    finder.Scan();
    finder.FinishScan();
    bool added = false;
    for (auto _ : state) {
        // Adding and removing take turns, so the stage has 50 or 51 blocks however long the
        // benchmark runs. pop_back takes away the very block pushed one iteration earlier.
        if (added) {
            stage->blocks.pop_back();
        } else {
            stage->blocks.push_back({20, 0, 20});
        }
        added = !added;
        finder.Scan();
        finder.FinishScan();
    }
}
BENCHMARK(BM_RescanAfterOneBlock)->Unit(benchmark::kMillisecond);

// The walkable point nearest to a point anywhere on the stage (inside blocks too).
static void BM_NearestNode(benchmark::State& state) {
    const auto finder = BuiltStage();
    Lcg random;
    std::vector<Vec3> points;
    for (int i = 0; i < 1024; ++i) {
        // Heights from 0 to 2 span a block from its foot to its top. The points are made ahead, so
        // that the timed loop holds the lookup alone.
        points.push_back(random.Point() + Vec3{0, random.Next(0, 2), 0});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask works because there are 1024 points, a power of two: i = 1030 reads point 6.
        benchmark::DoNotOptimize(finder->GetNearest(points[i++ & 1023]));
    }
}
BENCHMARK(BM_NearestNode)->Unit(benchmark::kMicrosecond);

// One path between two random points of the stage, searched and straightened.
static void BM_PathQuery(benchmark::State& state) {
    const auto finder = BuiltStage();
    Lcg random;
    std::vector<std::pair<Vec3, Vec3>> pairs;
    for (int i = 0; i < 256; ++i) {
        pairs.emplace_back(random.Point(), random.Point());
    }
    std::size_t i = 0;
    double length = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[i++ & 255];
        const auto path = finder->RequestPath(from, to);
        // A request is not complete when RequestPath returns; updates carry it on until it is
        // done. The time step of 0 advances the search without moving time on.
        while (!path->IsDone()) {
            finder->Update(0);
        }
        length += path->GetTotalLength();
    }
    // A check on the work rather than a speed: a change in the mean length points to different
    // paths, whose times are then not comparable.
    state.counters["mean length"] = length / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// One update of 100 agents walking to random destinations with avoidance.
static void BM_CrowdUpdate100(benchmark::State& state) {
    const auto finder = BuiltStage();
    Lcg random;
    std::vector<std::unique_ptr<PathFollower>> followers;
    // Declared after the followers it refers to, so it is destroyed before them; the followers in
    // turn go before the finder.
    std::vector<std::unique_ptr<AvoidanceController>> controllers;
    for (int i = 0; i < 100; ++i) {
        followers.push_back(std::make_unique<PathFollower>(*finder, random.Point()));
        followers.back()->SetMaxSpeed(3);
        followers.back()->SetDestination(random.Point());
        controllers.push_back(std::make_unique<AvoidanceController>(*followers.back()));
    }
    // The finder's update moves the agents. Those that have arrived get a new destination at once,
    // so the crowd never comes to rest and the steps stay comparable.
    const auto step = [&] {
        finder->Update(1.0f / 60.0f);
        for (auto& follower : followers) {
            if (follower->ReachedEndOfPath()) {
                follower->SetDestination(random.Point());
            }
        }
    };
    // Two seconds of walking, so that the agents are under way and the first searches are over
    // before the measurement.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        step();
    }
    // The followers' path searches (new destinations, periodic repaths) allocate their results.
    state.counters["allocations_per_step"] = benchmark::Counter(
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations()));
    // 100 agents per step, so the reported rate is agent updates per second.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CrowdUpdate100)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The reference: Detour's own crowd on the same mesh, with the same agents (radius, speed,
// acceleration, query range) and the same velocity sampling, walking to the same kind of targets.
static void BM_ReferenceCrowdUpdate100(benchmark::State& state) {
    const auto finder = BuiltStage();
    dtNavMesh* mesh = finder->DetourMesh();
    constexpr float radius = 0.5f;
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(100, radius, mesh);
    // The braces zero the structure first, so a field not set below has a known value.
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
    // Stored in slot 0, which the agents select through obstacleAvoidanceType = 0 below.
    crowd->setObstacleAvoidanceParams(0, &params);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float extents[3] = {2, 4, 2};
    // Detour takes positions as arrays of three floats, so passing the address of x relies on Vec3
    // holding x, y and z next to each other. The extents are half sizes: the search reaches 2
    // units sideways and 4 up and down.
    const auto nearest = [&](Vec3 point, Vec3& snapped) {
        dtPolyRef polygon = 0;
        query->findNearestPoly(&point.x, extents, filter, &polygon, &snapped.x);
        return polygon;
    };
    Lcg random;
    std::vector<Vec3> targets(100);
    // Remembers the snapped point as well as sending it to the crowd, since the arrival test in
    // step compares against this list.
    const auto retarget = [&](int agent) {
        Vec3 snapped;
        const dtPolyRef polygon = nearest(random.Point(), snapped);
        targets[static_cast<std::size_t>(agent)] = snapped;
        crowd->requestMoveTarget(agent, polygon, &snapped.x);
    };
    for (int i = 0; i < 100; ++i) {
        dtCrowdAgentParams agent{};
        agent.radius = radius;
        agent.height = 2;
        agent.maxAcceleration = 40;
        agent.maxSpeed = 3;
        // Derived from the radius of 0.5: a query range of 6 and, on the next line, a path
        // optimization range of 15.
        agent.collisionQueryRange = radius * 12;
        agent.pathOptimizationRange = radius * 30;
        agent.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
        agent.obstacleAvoidanceType = 0;
        Vec3 start;
        nearest(random.Point(), start);
        crowd->addAgent(&start.x, &agent);
        // Uses i as the agent's index. That holds because the crowd was made for 100 agents and
        // fills its free slots in order.
        retarget(i);
    }
    const auto step = [&] {
        crowd->update(1.0f / 60.0f, nullptr);
        for (int i = 0; i < 100; ++i) {
            const dtCrowdAgent* agent = crowd->getAgent(i);
            const Vec3 at{agent->npos[0], agent->npos[1], agent->npos[2]};
            // Arrival is measured on the ground plane within one radius, 0.5 units, so a
            // difference in height does not keep an agent from getting its next target.
            if (HorizontalDistance(at, targets[static_cast<std::size_t>(i)]) < radius) {
                retarget(i);
            }
        }
    };
    for (int i = 0; i < 120; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    // Comes after the last use of the query and the filter, which belong to the crowd.
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_ReferenceCrowdUpdate100)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char** argv) {
    // Replaces BENCHMARK_MAIN so that the two crowd benchmarks can be set against each other. The
    // names must match the registered functions, so renaming one means changing it here.
    return BenchSupport::RunWithRatios(argc, argv, {{"BM_CrowdUpdate100", "BM_ReferenceCrowdUpdate100"}});
}
