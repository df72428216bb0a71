#include "world/utilities/PathCalculateUtility.h"

#include <limits>
#include <optional>
#include <utility>

#include "platform/engine/math/Vector3.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/PathSeekerComponent.h"

namespace Cobbleton::Utils {

using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;
using Kestrel::Nav::NavPath;
using Kestrel::Nav::PathSeekerComponent;

Kestrel::Task<Ref<Transform>> PathCalculateUtility::GetNearestPath(Ref<PathSeekerComponent> seeker,
                                                                   std::span<const Ref<Transform>> targets,
                                                                   Kestrel::CancellationToken token) {
    // The running nearest, as GetNearestTarget picks it (strictly shorter wins), with no list.
    PathLength nearest{{}, std::numeric_limits<float>::max()};
    for (const Ref<Transform>& target : targets) {
        if (seeker.Get() == nullptr || target.Get() == nullptr) {
            continue;
        }
        auto calculation = CalculatePath(seeker, target, token);
        const std::shared_ptr<NavPath> path = co_await calculation;
        // The target may have gone while its path was searched.
        Transform* reached = target.Get();
        if (path == nullptr || reached == nullptr || path->State() != Kestrel::Nav::PathState::Complete ||
            path->VectorPath().empty()) {
            continue;
        }
        const Kestrel::Engine::Vector3 end = Kestrel::Nav::ToEngine(path->VectorPath().back());
        if ((end - reached->Position()).SqrMagnitude() > AcceptedSqrDistance) {
            continue;
        }
        if (path->GetTotalLength() < nearest.length) {
            nearest = {target, path->GetTotalLength()};
        }
    }
    co_return nearest.target;
}

Kestrel::Task<std::shared_ptr<NavPath>> PathCalculateUtility::CalculatePath(
    Ref<PathSeekerComponent> seeker, Ref<Transform> target, Kestrel::CancellationToken token) {
    PathSeekerComponent* agent = seeker.Get();
    Transform* goal = target.Get();
    if (agent == nullptr || goal == nullptr || token.IsCancellationRequested()) {
        co_return nullptr;
    }
    // The seeker ends every request with exactly one answer (an error path when it goes first), and
    // a cancelled token drops the request; paths come straightened, with nothing to post-process.
    auto request = agent->StartPathAsync(agent->GetTransform().Position(), goal->Position(), token);
    std::optional<std::shared_ptr<NavPath>> path = co_await request.SuppressCancellation();
    co_return path ? std::move(*path) : nullptr;
}

PathLength PathCalculateUtility::GetNearestTarget(const std::vector<PathLength>& lengths) {
    PathLength nearest{{}, std::numeric_limits<float>::max()};
    for (const PathLength& entry : lengths) {
        if (entry.length < nearest.length) {
            nearest = entry;
        }
    }
    return nearest;
}

}  // namespace Cobbleton::Utils
