/*
 * Walks one agent along a Detour path corridor, which holds the polygons from the agent to its
 * target. PrepareStep comes first in an update: it takes in a finished search, repairs or
 * stretches the corridor and queues a new search when one is due. The position then changes
 * through MovementUpdate and FinalizeMovement, or through ApplyCrowdMove with a position worked
 * out elsewhere. Both ways clamp through the corridor while the agent is constrained, so position_
 * and the corridor's own position stay equal.
 */
#include "platform/nav/PathFollower.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/nav/AvoidanceController.h"
#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav {

namespace {
// Detour reads three floats from this pointer, so x, y and z must lie next to each other in that
// order.
const float* Ptr(const Vec3& v) {
    return &v.x;
}
Vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// How far a stretched path end may stay from the destination before a new search is due.
constexpr float StretchTolerance = 0.1f;
// A destination this far from where the last search aimed gets a fresh, shortest path.
constexpr float RepathDistance = 1.0f;
// Steering uses the first corner; the others only let the end of the path be seen earlier.
constexpr int MaxCorners = 3;
// Polygons further ahead are not checked yet; a broken one there is noticed as the agent comes
// nearer.
constexpr int ValidityLookAhead = 8;
}  // namespace

PathFollower::PathFollower(PathFinder& finder, Vec3 position, Quat rotation)
    : finder_(&finder),
      corridor_(std::make_unique<dtPathCorridor>()),
      position_(position),
      rotation_(rotation) {
    if (!corridor_->init(std::max(finder.settings_.maxPathPolys, 1))) {
        throw std::bad_alloc();
    }
    // Polygon 0 means not placed yet; EnsureOnMesh finds the real one on first use.
    corridor_->reset(0, Ptr(position_));
    // Registered last: if init fails above, no destructor runs, and the finder would keep a
    // dangling pointer.
    finder.followers_.push_back(this);
}

PathFollower::~PathFollower() {
    if (avoidance_ != nullptr) {
        avoidance_->follower_ = nullptr;
    }
    if (finder_ != nullptr) {
        PathFinder::Unlist(finder_->followers_, this);
    }
}

// Cuts the tie to the finder. With finder_ null, PrepareStep, EnsureOnMesh and
// ComputeDesiredVelocity return early, and FinalizeMovement moves freely, without the mesh.
void PathFollower::Detach() {
    finder_ = nullptr;
    pending_.reset();
    hasPath_ = false;
    reachedEnd_ = false;
}

void PathFollower::SetConstrainInsideGraph(bool constrain) {
    if (constrain && !constrainInsideGraph_) {
        // Free movement left the corridor behind: place it anew where the agent is now.
        corridor_->reset(0, Ptr(position_));
        if (hasPath_) {
            hasPath_ = false;
            // Lets the next PrepareStep search without waiting for the repath interval.
            repathNow_ = true;
        }
    }
    constrainInsideGraph_ = constrain;
}

void PathFollower::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        velocity_ = {};
    }
}

void PathFollower::Teleport(Vec3 position) {
    position_ = position;
    velocity_ = {};
    desiredVelocity_ = {};
    accumulatedMove_ = {};
    // That search started from the old place, so its result must not be adopted. The finder's
    // queue holds its own reference to the path.
    pending_.reset();
    hasPath_ = false;
    reachedEnd_ = false;
    repathNow_ = true;
    corridor_->reset(0, Ptr(position_));
    if (finder_ != nullptr && constrainInsideGraph_) {
        EnsureOnMesh();
    }
}

bool PathFollower::EnsureOnMesh() {
    if (finder_ == nullptr) {
        return false;
    }
    const dtPolyRef first = corridor_->getFirstPoly();
    // A rebuilt tile gives its polygons new references, so an old one fails this test.
    if (first != 0 && finder_->query_->isValidPolyRef(first, finder_->filter_.get())) {
        return true;
    }
    Vec3 snapped;
    const dtPolyRef ref =
        finder_->FindNearestPolygon(position_, finder_->settings_.maxNearestDistance, snapped);
    if (ref == 0) {
        return false;
    }
    if (hasPath_ && first != 0) {
        // The tile under the agent was rebuilt: keep what is left of the path and search again.
        corridor_->trimInvalidPath(ref, Ptr(snapped), finder_->query_, finder_->filter_.get());
        repathNow_ = true;
    } else {
        corridor_->reset(ref, Ptr(snapped));
    }
    // The agent itself jumps to the mesh point, which may be as far away as maxNearestDistance.
    position_ = snapped;
    return true;
}

void PathFollower::PrepareStep(float deltaTime) {
    if (finder_ == nullptr) {
        return;
    }
    // Starts at infinity and stays there until the first request, so that one never waits.
    sinceRepath_ += deltaTime;
    if (pending_ && pending_->IsDone()) {
        // The move also empties pending_, which allows a new request further down in this same
        // step.
        spare_ = std::move(pending_);
        Adopt(*spare_);
    }
    if (!constrainInsideGraph_ || !EnsureOnMesh()) {
        return;
    }
    dtNavMeshQuery* query = finder_->query_;
    const dtQueryFilter* filter = finder_->filter_.get();
    if (hasPath_ && !corridor_->isValid(ValidityLookAhead, query, filter)) {
        corridor_->trimInvalidPath(corridor_->getFirstPoly(), corridor_->getPos(), query, filter);
        repathNow_ = true;
    }
    if (!destination_) {
        return;
    }
    const Vec3 destination = *destination_;
    bool repath = !hasPath_ || repathNow_;
    if (hasPath_) {
        if (Distance(ToVec(corridor_->getTarget()), destination) > 1e-3f) {
            // The target slides along the surface and stops at walls. If it ends 0.3 short of the
            // destination, that exceeds the tolerance of 0.1 and a search is due.
            corridor_->moveTargetPosition(Ptr(destination), query, filter);
            if (Distance(ToVec(corridor_->getTarget()), destination) > StretchTolerance) {
                repath = true;
            }
        }
        // Measured from the last requested end, so small stretches add up: after six moves of 0.2
        // in one direction the distance is 1.2, and a new search is due.
        if (Distance(destination, requestedEnd_) > RepathDistance) {
            repath = true;
        }
    }
    // One search at a time. repathNow_ stays set while one is pending and takes effect once it is
    // done. A failed search leaves hasPath_ false, so it is tried again after each interval.
    if (repath && !pending_ && (repathNow_ || sinceRepath_ >= repathInterval_)) {
        pending_ = finder_->RequestPath(position_, destination, {}, std::move(spare_));
        requestedEnd_ = destination;
        sinceRepath_ = 0;
        repathNow_ = false;
    }
}

void PathFollower::Adopt(const NavPath& path) {
    const bool usable = (path.State() == PathState::Complete || path.State() == PathState::Partial) &&
                        !path.polygons_.empty() && !path.points_.empty();
    if (!usable || !constrainInsideGraph_) {
        hasPath_ = false;
        // Keeps only the polygon under the agent, so it can still be clamped onto the mesh.
        corridor_->reset(corridor_->getFirstPoly(), Ptr(position_));
        return;
    }
    corridor_->reset(path.polygons_.front(), Ptr(path.points_.front()));
    corridor_->setCorridor(Ptr(path.points_.back()), path.polygons_.data(),
                           static_cast<int>(path.polygons_.size()));
    // The agent may have moved on while the search ran.
    corridor_->movePosition(Ptr(position_), finder_->query_, finder_->filter_.get());
    hasPath_ = true;
    reachedEnd_ = false;
}

Vec3 PathFollower::ComputeDesiredVelocity(float deltaTime, float deceleration) {
    reachedEnd_ = false;
    if (finder_ == nullptr || !hasPath_ || !constrainInsideGraph_) {
        return {};
    }
    float corners[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    dtPolyRef polys[MaxCorners];
    const int count =
        corridor_->findCorners(corners, flags, polys, MaxCorners, finder_->query_, finder_->filter_.get());
    // The rest of the path, when its end is among the next corners.
    float remaining = std::numeric_limits<float>::infinity();
    if (count == 0) {
        remaining = HorizontalDistance(position_, ToVec(corridor_->getTarget()));
    } else {
        Vec3 previous = position_;
        float sum = 0;
        for (int i = 0; i < count; ++i) {
            const Vec3 corner = ToVec(&corners[i * 3]);
            sum += HorizontalDistance(previous, corner);
            previous = corner;
            if ((flags[i] & DT_STRAIGHTPATH_END) != 0) {
                remaining = sum;
                break;
            }
        }
    }
    // Infinite when the end is not among the corners, so this is false then. It is set before the
    // stop check, so a stopped follower still reports its arrival.
    reachedEnd_ = remaining <= endReachedDistance_;
    if (reachedEnd_ || isStopped_ || count == 0) {
        return {};
    }
    const Vec3 direction = (ToVec(corners) - position_).Horizontal();
    const float length = direction.Magnitude();
    // The corner is straight above or below the agent, or at it; dividing by this length would
    // blow up.
    if (length < 1e-5f) {
        return {};
    }
    float speed = std::max(maxSpeed_, 0.0f);
    if (deltaTime > 0 && remaining < std::numeric_limits<float>::infinity()) {
        // With maximum speed 5, 0.5 left, a step of 0.25 s and deceleration 1, the limits are 5, 2
        // and 1, so the speed is 1. With infinite deceleration it is 2, which lands exactly on the
        // end.
        speed = std::min({speed, remaining / deltaTime, std::sqrt(2 * deceleration * remaining)});
    }
    return direction * (speed / length);
}

Quat PathFollower::TurnTowards(Vec3 direction, float deltaTime) const {
    if (direction.Horizontal().SqrMagnitude() < 1e-8f) {
        return rotation_;
    }
    // At 360 degrees per second, a step of 0.25 s turns by at most 90 degrees.
    return RotateTowards(rotation_, Quat::LookRotationFlat(direction), rotationSpeed_ * deltaTime);
}

void PathFollower::MovementUpdate(float deltaTime, Vec3& nextPosition, Quat& nextRotation) {
    desiredVelocity_ = ComputeDesiredVelocity(deltaTime);
    // From x = 1 at velocity 2 for 0.5 s with 0.25 added by Move, this gives 2.25. The added part
    // stays until FinalizeMovement clears it, so asking twice gives the same answer.
    nextPosition = position_ + desiredVelocity_ * deltaTime + accumulatedMove_;
    nextRotation = enableRotation_ ? TurnTowards(desiredVelocity_, deltaTime) : rotation_;
    lastDeltaTime_ = deltaTime;
}

// Needs a finder and a corridor already placed on the mesh. movePosition joins the polygons it
// crosses to the old ones, so without the reset below a pathless corridor would trail back to
// where the agent came from.
void PathFollower::ClampOntoMesh(Vec3 target) {
    corridor_->movePosition(Ptr(target), finder_->query_, finder_->filter_.get());
    if (!hasPath_) {
        // Without a path the corridor is only the polygon under the agent.
        corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
    }
}

void PathFollower::FinalizeMovement(Vec3 nextPosition, Quat nextRotation) {
    const Vec3 from = position_;
    if (constrainInsideGraph_ && EnsureOnMesh()) {
        ClampOntoMesh(nextPosition);
        position_ = ToVec(corridor_->getPos());
    } else {
        position_ = nextPosition;
    }
    rotation_ = nextRotation;
    // Uses the distance really covered after clamping, over the time given to the last
    // MovementUpdate; an agent held by a wall gets velocity zero.
    velocity_ = lastDeltaTime_ > 0 ? (position_ - from) / lastDeltaTime_ : Vec3{};
    accumulatedMove_ = {};
    moved_ = true;
}

// Does not call EnsureOnMesh, so the corridor must have been placed earlier in the update. The
// agent turns towards its real movement, which may differ from the direction of its path.
void PathFollower::ApplyCrowdMove(Vec3 position, float deltaTime) {
    const Vec3 from = position_;
    ClampOntoMesh(position);
    position_ = ToVec(corridor_->getPos());
    velocity_ = deltaTime > 0 ? (position_ - from) / deltaTime : Vec3{};
    if (enableRotation_) {
        rotation_ = TurnTowards(velocity_, deltaTime);
    }
}

}  // namespace Kestrel::Nav
