#pragma once

#include <memory>
#include <vector>

#include "platform/nav/NavMath.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav {

// An agent's path requests. Paths arrive straightened through their polygon corridor, so they
// need no further processing. Every request completes with exactly one callback, also when a
// newer request follows it or when the seeker is destroyed first (then as an error), so a waiter
// is never left hanging.
class PathSeeker {
public:
    explicit PathSeeker(PathFinder& finder);
    ~PathSeeker();
    PathSeeker(const PathSeeker&) = delete;
    PathSeeker& operator=(const PathSeeker&) = delete;

    std::shared_ptr<NavPath> StartPath(Vec3 start, Vec3 end, PathFinder::PathCallback callback = {});
    // Whether the latest path is done (true before the first).
    bool IsDone() const { return !current_ || current_->IsDone(); }
    const std::shared_ptr<NavPath>& GetCurrentPath() const { return current_; }

private:
    friend class PathFinder;

    PathFinder* finder_;
    std::shared_ptr<NavPath> current_;
    std::vector<std::shared_ptr<NavPath>> pending_;
};

}  // namespace Kestrel::Nav
