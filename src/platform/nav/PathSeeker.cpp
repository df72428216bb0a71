#include "platform/nav/PathSeeker.h"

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
    current_ = finder_->RequestPath(start, end, std::move(callback));
    pending_.push_back(current_);
    return current_;
}

}  // namespace Kestrel::Nav
