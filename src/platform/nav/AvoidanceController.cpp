/*
 * Links an avoidance controller to its follower and to the follower's path finder, if it has one;
 * the destructor takes back both links, and Active tells the crowd whether to move the follower.
 */
#include "platform/nav/AvoidanceController.h"

#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "platform/base/Exceptions.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathFollower.h"

namespace Kestrel::Nav {

AvoidanceController::AvoidanceController(PathFollower& follower, AvoidanceSettings settings)
    : finder_(follower.finder_),
      follower_(&follower),
      settings_(settings),
      boundary_(std::make_unique<dtLocalBoundary>()) {
    // Tested before either link is made, so a refused second controller leaves nothing behind; the
    // destructor does not run after a throwing constructor.
    if (follower.avoidance_ != nullptr) {
        throw InvalidOperationException("The path follower already has an avoidance controller");
    }
    follower.avoidance_ = this;
    if (finder_ != nullptr) {
        finder_->controllers_.push_back(this);
    }
}

AvoidanceController::~AvoidanceController() {
    if (follower_ != nullptr) {
        follower_->avoidance_ = nullptr;
    }
    if (finder_ != nullptr) {
        PathFinder::Unlist(finder_->controllers_, this);
    }
}

void AvoidanceController::SetTarget(Vec3 target, float desiredSpeed, float maxSpeed, Vec3 endOfPath) {
    target_ = Target{target, desiredSpeed, maxSpeed, endOfPath};
}

bool AvoidanceController::Active() const {
    // The pointers are tested before they are used. A first polygon of 0 is Detour's null
    // reference.
    return enabled_ && finder_ != nullptr && follower_ != nullptr && follower_->enabled_ &&
           follower_->constrainInsideGraph_ && follower_->corridor_->getFirstPoly() != 0;
}

}  // namespace Kestrel::Nav
