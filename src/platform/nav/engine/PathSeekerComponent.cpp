/*
 * Passes path requests in world space on to a PathSeeker made on demand. Both request methods go
 * through Seeker(), which ties a new seeker to the scene's path finder and reuses it afterwards.
 * OnDestroy drops it, and from then on requests fail.
 */
#include "platform/nav/engine/PathSeekerComponent.h"

#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/PathFinderComponent.h"

namespace Kestrel::Nav {

// No callbacks are needed.
PathSeekerComponent::PathSeekerComponent() {
    DropAllMessages();
}

PathSeekerComponent::~PathSeekerComponent() = default;

void PathSeekerComponent::OnDestroy() {
    seeker_.reset();
}

PathSeeker& PathSeekerComponent::Seeker() {
    // Checked before creation, so that a late call cannot make a new seeker after OnDestroy has
    // dropped the old one.
    if (IsDestroyed() || IsBeingDestroyed()) {
        throw InvalidOperationException("The path seeker of \"" + Name() + "\" has been destroyed");
    }
    if (seeker_ == nullptr) {
        // A failed lookup is not remembered: the next call searches again.
        auto* finder = PathFinderComponent::FindFor(GetGameObject());
        if (finder == nullptr) {
            throw InvalidOperationException("No path finder in the scene of \"" + Name() +
                                            "\" for its path seeker");
        }
        seeker_ = std::make_unique<PathSeeker>(finder->Finder());
    }
    return *seeker_;
}

std::shared_ptr<NavPath> PathSeekerComponent::StartPath(Engine::Vector3 start, Engine::Vector3 end,
                                                        PathFinder::PathCallback callback) {
    return Seeker().StartPath(ToNav(start), ToNav(end), std::move(callback));
}

Task<std::shared_ptr<NavPath>> PathSeekerComponent::StartPathAsync(Engine::Vector3 start, Engine::Vector3 end,
                                                                   CancellationToken token) {
    try {
        return Seeker().StartPathAsync(ToNav(start), ToNav(end), std::move(token));
    } catch (...) {
        // A throw from Seeker() becomes a failed task, so an awaiting caller meets it there;
        // StartPath throws directly.
        return Task<std::shared_ptr<NavPath>>::FromException(std::current_exception());
    }
}

}  // namespace Kestrel::Nav
