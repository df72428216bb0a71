#pragma once

#include <optional>

#include "platform/nav/NavMath.h"

namespace Kestrel::Nav {

class PathFinder;
class PathFollower;

struct AvoidanceSettings {
    float maxAcceleration = 40.0f;
    float separationWeight = 2.0f;
};

// Local avoidance for one follower: the agent joins the path finder's crowd, which turns the
// velocity it wants into one that keeps it clear of other agents and walls, and moves it.
// A locked agent does not move and others steer around it. The controller takes the follower's
// radius and height.
class AvoidanceController {
public:
    explicit AvoidanceController(PathFollower& follower, AvoidanceSettings settings = {});
    ~AvoidanceController();
    AvoidanceController(const AvoidanceController&) = delete;
    AvoidanceController& operator=(const AvoidanceController&) = delete;

    // Head for `target` at `desiredSpeed` (at most `maxSpeed`), slowing so as not to pass
    // `endOfPath`. Holds for the next update only; without it the follower's own path steers.
    void SetTarget(Vec3 target, float desiredSpeed, float maxSpeed, Vec3 endOfPath);

    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // The velocity the crowd gave the agent in the last update.
    Vec3 Velocity() const { return velocity_; }
    PathFollower* Follower() const { return follower_; }

private:
    friend class PathFinder;
    friend class PathFollower;

    struct Target {
        Vec3 position;
        float desiredSpeed;
        float maxSpeed;
        Vec3 endOfPath;
    };

    bool InCrowd() const { return agent_ >= 0; }
    void Join();
    void Leave();

    PathFinder* finder_;
    PathFollower* follower_;
    AvoidanceSettings settings_;
    bool locked_ = false;
    bool enabled_ = true;
    bool pinned_ = false;
    bool warnedFull_ = false;
    int agent_ = -1;
    float agentMaxSpeed_ = -1;
    float agentRadius_ = -1;
    std::optional<Target> target_;
    Vec3 velocity_;
};

}  // namespace Kestrel::Nav
