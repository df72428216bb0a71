#pragma once

#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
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
    // StartPath as a task: its result is the finished path, whatever its state (an error path
    // also when the seeker or the finder goes first). It resumes at the frame loop's Update point
    // of the frame in which the search ended. Cancelling `token` ends it at once with
    // OperationCanceledException and drops the request: the path ends as an error and is not
    // searched any further. A token cancelled already starts no request.
    Task<std::shared_ptr<NavPath>> StartPathAsync(Vec3 start, Vec3 end, CancellationToken token = {});
    // Whether the latest path is done (true before the first).
    bool IsDone() const { return !current_ || current_->IsDone(); }
    const std::shared_ptr<NavPath>& GetCurrentPath() const { return current_; }

private:
    friend class PathFinder;

    static Task<std::shared_ptr<NavPath>> AwaitPath(std::shared_ptr<NavPath> path, CancellationToken token);

    PathFinder* finder_;
    std::shared_ptr<NavPath> current_;
    std::vector<std::shared_ptr<NavPath>> pending_;
};

}  // namespace Kestrel::Nav
