#include "platform/nav/PathSeeker.h"

#include <exception>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Nav {

PathSeeker::PathSeeker(PathFinder& finder) : finder_(&finder) {
    finder.seekers_.push_back(this);
}

PathSeeker::~PathSeeker() {
    for (const auto& path : pending_) {
        path->cancelled_ = true;
    }
    if (finder_ != nullptr) {
        PathFinder::Unlist(finder_->seekers_, this);
    }
}

std::shared_ptr<NavPath> PathSeeker::StartPath(Vec3 start, Vec3 end, PathFinder::PathCallback callback) {
    if (finder_ == nullptr) {
        throw InvalidOperationException("The path finder of this seeker is gone");
    }
    std::erase_if(pending_, [](const std::shared_ptr<NavPath>& path) { return path->IsDone(); });
    // The latest path, done and held by nobody else, carries the new request.
    current_ = finder_->RequestPath(start, end, std::move(callback), std::move(current_));
    pending_.push_back(current_);
    return current_;
}

Task<std::shared_ptr<NavPath>> PathSeeker::StartPathAsync(Vec3 start, Vec3 end, CancellationToken token) {
    if (token.IsCancellationRequested()) {
        return Task<std::shared_ptr<NavPath>>::FromCanceled(token);
    }
    std::shared_ptr<NavPath> path;
    try {
        path = StartPath(start, end);
    } catch (...) {
        return Task<std::shared_ptr<NavPath>>::FromException(std::current_exception());
    }
    return AwaitPath(std::move(path), std::move(token));
}

// Holds the path only, so the seeker may go while this waits.
Task<std::shared_ptr<NavPath>> PathSeeker::AwaitPath(std::shared_ptr<NavPath> path, CancellationToken token) {
    if (!path->IsDone()) {
        auto wait = WaitUntil([path] { return path->IsDone(); }, token).SuppressCancellation();
        const bool canceled = co_await wait;
        if (canceled) {
            // The finder drops a cancelled request at its next update, before searching it.
            path->cancelled_ = true;
            if (!path->IsDone()) {
                path->state_ = PathState::Error;
            }
            throw OperationCanceledException(token);
        }
    }
    co_return path;
}

}  // namespace Kestrel::Nav
