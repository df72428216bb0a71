#pragma once

#include <memory>
#include <optional>

#include "platform/nav/NavMath.h"

class dtLocalBoundary;

namespace Kestrel::Nav {

class PathFinder;
class PathFollower;
namespace Detail {
class Crowd;
}

struct AvoidanceSettings {
    float maxAcceleration = 40.0f;
    // Neighbours and walls this far away (in agent radii) are taken into account.
    float queryRangeRadii = 12.0f;
};

// Local avoidance for one follower: in each update the crowd turns the velocity the agent wants
// (its follower's, or the target's below) into one that keeps it clear of other agents and walls,
// and moves it. A locked agent does not move and others steer around it. The controller takes
// the follower's radius.
class AvoidanceController {
public:
    explicit AvoidanceController(PathFollower& follower, AvoidanceSettings settings = {});
    ~AvoidanceController();
    AvoidanceController(const AvoidanceController&) = delete;
    AvoidanceController& operator=(const AvoidanceController&) = delete;

    // Head for `target` at `desiredSpeed` (at most `maxSpeed`), slowing so as to stop at
    // `endOfPath`. Holds for the next update only; without it the follower's own path steers.
    void SetTarget(Vec3 target, float desiredSpeed, float maxSpeed, Vec3 endOfPath);

    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // The velocity the crowd moved the agent with in the last update.
    Vec3 Velocity() const { return velocity_; }
    PathFollower* Follower() const { return follower_; }

private:
    friend class Detail::Crowd;
    friend class PathFinder;
    friend class PathFollower;

    struct Target {
        Vec3 position;
        float desiredSpeed;
        float maxSpeed;
        Vec3 endOfPath;
    };

    // Whether the crowd moves the follower in this update.
    bool Active() const;

    PathFinder* finder_;
    PathFollower* follower_;
    AvoidanceSettings settings_;
    bool locked_ = false;
    bool enabled_ = true;
    std::optional<Target> target_;
    Vec3 velocity_;

    // Crowd step state.
    std::unique_ptr<dtLocalBoundary> boundary_;
    bool pinned_ = false;
    float maxSpeed_ = 0;
    Vec3 desired_;
    Vec3 chosen_;
    Vec3 next_;
};

}  // namespace Kestrel::Nav
