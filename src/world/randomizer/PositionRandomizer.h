#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/di/Inject.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Nav {
class PathFinderComponent;
}

namespace Cobbleton::Ecs::Randomizer {

// Scatters points around an origin in the horizontal plane (where pickups land, where units are
// pushed out of a container) and snaps them onto the navigation mesh. It draws from its own
// xorshift32 generator, seeded with 270369 at construction, so every instance gives the same
// sequence of positions from its creation on, whatever else draws random numbers.
class PositionRandomizer {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::InjectionConstructor,
                                             std::shared_ptr<Kestrel::Nav::PathFinderComponent>>;
    // The nearest walkable point to a point, or none (no mesh yet, nothing within reach).
    using NearestPoint = std::function<std::optional<Kestrel::Engine::Vector3>(Kestrel::Engine::Vector3)>;

    static constexpr std::uint32_t Seed = 270369;

    // Snaps onto the scene's navigation mesh.
    PositionRandomizer(Kestrel::Di::InjectionConstructor,
                       std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph);
    // Snaps with the given query.
    explicit PositionRandomizer(NearestPoint nearest);
    // No snapping.
    PositionRandomizer();

    // A point of the torus whose ring of radius innerRadius lies flat around the origin (tube
    // radius outerRadius), projected onto the origin's horizontal plane, then snapped. A point
    // with no nearest walkable point is returned unsnapped.
    Kestrel::Engine::Vector3 GetRandomPosition(Kestrel::Engine::Vector3 originPosition, float innerRadius,
                                               float outerRadius);

    // The next draw in [0, 1) (exposed for tests of the sequence).
    float NextFloat();

private:
    Kestrel::Engine::Vector3 GetRandomPositionInTorus(float innerRadius, float outerRadius);
    Kestrel::Engine::Vector3 RandomDirection();

    bool withPathfind_ = false;
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph_;
    NearestPoint nearest_;
    std::uint32_t random_ = Seed;
};

}  // namespace Cobbleton::Ecs::Randomizer
