#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavMath.h"

class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtQueryFilter;

namespace Kestrel::Nav {
class AvoidanceController;
}

namespace Kestrel::Nav::Detail {

// Local avoidance for the agents that have a controller, one step per update. Neighbours and
// overlaps are found through a proximity grid, not by looking at every pair. Each agent picks,
// with Detour's velocity sampling, the velocity nearest the one it wants that keeps clear of
// walls and of its nearest neighbours; moving neighbours are expected to share the avoiding,
// locked ones are static obstacles. Overlaps left after moving are pushed apart, never moving a
// locked agent.
class Crowd {
public:
    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    void Step(const std::vector<AvoidanceController*>& controllers, float deltaTime, dtNavMeshQuery* query,
              const dtQueryFilter* filter);

private:
    // Agents by cell of a uniform grid, rebuilt for each phase that asks it: a counting sort into
    // buckets of a hash of the cell, so that building allocates nothing once grown.
    class ProximityGrid {
    public:
        void Build(const std::vector<Vec3>& points, float cellSize);
        // Indices of the points whose cell meets the square of half-side `reach` around `at`,
        // ascending (the order of the agents, so that results do not depend on the grid).
        void Query(Vec3 at, float reach, std::vector<std::uint32_t>& found) const;

    private:
        std::size_t Bucket(std::int32_t x, std::int32_t z) const;
        std::int32_t CellOf(float coordinate) const;

        float cellSize_ = 1;
        std::vector<std::int32_t> cellX_;
        std::vector<std::int32_t> cellZ_;
        std::vector<std::uint32_t> starts_;
        std::vector<std::uint32_t> items_;
    };

    void Avoid(std::size_t index, dtNavMeshQuery* query, const dtQueryFilter* filter);
    void ResolveOverlaps();

    dtObstacleAvoidanceQuery* avoidance_;
    std::vector<AvoidanceController*> agents_;
    std::vector<Vec3> points_;
    std::vector<float> pushes_;
    ProximityGrid grid_;
    std::vector<std::uint32_t> found_;
    float maxRadius_ = 0;
};

}  // namespace Kestrel::Nav::Detail
