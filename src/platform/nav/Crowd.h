#pragma once

#include <memory>
#include <vector>

class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
class dtQueryFilter;

namespace Kestrel::Nav {
class AvoidanceController;
}

namespace Kestrel::Nav::Detail {

// Local avoidance for the agents that have a controller, one step per update. Each agent picks,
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
    void Avoid(AvoidanceController& agent, dtNavMeshQuery* query, const dtQueryFilter* filter);
    void ResolveOverlaps();

    dtObstacleAvoidanceQuery* avoidance_;
    std::vector<AvoidanceController*> agents_;
    std::vector<float> pushes_;
};

}  // namespace Kestrel::Nav::Detail
