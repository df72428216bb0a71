#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/nav/NavPath.h"

namespace Kestrel::Nav {
class PathSeekerComponent;
}

namespace Cobbleton::Utils {

// A target and the length of the walk to it, in world units.
struct PathLength {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
    float length = 0;
};

// Which of several places is nearest to walk to: paths from the seeker to each target, one after
// another, and the target of the shortest one that really reaches its target.
class PathCalculateUtility {
public:
    // The target with the shortest accepted path, or none. A path is accepted when it is complete
    // (not partial, not an error) and ends within a squared distance of 0.1 of its target. Targets
    // destroyed before or during their turn are left out, and once the seeker is gone so is every
    // target still to come. A cancelled token answers the best path found before, at once. The
    // targets are read while the task runs: the caller keeps them until the task has ended.
    Kestrel::Task<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> GetNearestPath(
        Kestrel::Engine::Ref<Kestrel::Nav::PathSeekerComponent> seeker,
        std::span<const Kestrel::Engine::Ref<Kestrel::Engine::Transform>> targets,
        Kestrel::CancellationToken token);
    // The path from the seeker's position to the target's, or null when the token was cancelled
    // first (or the seeker or the target is gone). Never ends cancelled.
    Kestrel::Task<std::shared_ptr<Kestrel::Nav::NavPath>> CalculatePath(
        Kestrel::Engine::Ref<Kestrel::Nav::PathSeekerComponent> seeker,
        Kestrel::Engine::Ref<Kestrel::Engine::Transform> target, Kestrel::CancellationToken token);
    // The entry with the strictly smallest length (the first of equals); an empty target for none.
    static PathLength GetNearestTarget(const std::vector<PathLength>& lengths);

    static constexpr float AcceptedSqrDistance = 0.1f;
};

}  // namespace Cobbleton::Utils
