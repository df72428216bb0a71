#include "platform/nav/AvoidanceController.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathFollower.h"

namespace Kestrel::Nav {

AvoidanceController::AvoidanceController(PathFollower& follower, AvoidanceSettings settings)
    : finder_(follower.finder_), follower_(&follower), settings_(settings) {
    if (follower.avoidance_ != nullptr) {
        throw InvalidOperationException("The path follower already has an avoidance controller");
    }
    follower.avoidance_ = this;
    if (finder_ != nullptr) {
        finder_->controllers_.push_back(this);
    }
}

AvoidanceController::~AvoidanceController() {
    Leave();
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

void AvoidanceController::Join() {
    if (finder_ == nullptr || follower_ == nullptr || InCrowd()) {
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = follower_->radius_;
    params.height = follower_->height_;
    params.maxAcceleration = settings_.maxAcceleration;
    params.maxSpeed = std::max(follower_->maxSpeed_, 0.0f);
    params.collisionQueryRange = follower_->radius_ * 12.0f;
    params.pathOptimizationRange = follower_->radius_ * 30.0f;
    params.separationWeight = settings_.separationWeight;
    params.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = this;
    const Vec3 position = follower_->position_;
    agent_ = finder_->crowd_->addAgent(&position.x, &params);
    if (agent_ < 0) {
        if (!warnedFull_) {
            Engine::Debug::LogWarning(
                "Navigation: the avoidance crowd is full; an agent moves without avoidance");
            warnedFull_ = true;
        }
        return;
    }
    agentMaxSpeed_ = params.maxSpeed;
    agentRadius_ = params.radius;
}

void AvoidanceController::Leave() {
    if (finder_ != nullptr && InCrowd()) {
        finder_->crowd_->removeAgent(agent_);
    }
    agent_ = -1;
    velocity_ = {};
}

}  // namespace Kestrel::Nav
