#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "platform/nav/NavMath.h"
#include "platform/nav/NavPath.h"

class dtPathCorridor;

namespace Kestrel::Nav {

class AvoidanceController;
class PathFinder;
namespace Detail {
class Crowd;
}

// Moves an agent along paths on the walkable mesh: give it a destination and it searches a path
// (again when the destination moves away from the path's end, at most every repath interval;
// small moves of the destination just stretch the path's end), walks towards its next corner at
// the maximum speed and stops once the rest of the path is no longer than the end-reached
// distance. With an avoidance controller, the crowd moves it and keeps it clear of other agents.
//
// The follower owns the agent's position; the engine side copies it to the object's transform.
// While constrained to the graph, every position it takes is clamped onto the mesh.
class PathFollower {
public:
    explicit PathFollower(PathFinder& finder, Vec3 position = {}, Quat rotation = {});
    ~PathFollower();
    PathFollower(const PathFollower&) = delete;
    PathFollower& operator=(const PathFollower&) = delete;

    Vec3 Position() const { return position_; }
    Quat Rotation() const { return rotation_; }
    void SetRotation(Quat rotation) { rotation_ = rotation; }
    Vec3 Velocity() const { return velocity_; }

    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float MaxSpeed() const { return maxSpeed_; }
    void SetMaxSpeed(float speed) { maxSpeed_ = speed; }
    float EndReachedDistance() const { return endReachedDistance_; }
    void SetEndReachedDistance(float distance) { endReachedDistance_ = distance; }
    // Auto-rotation: turn towards the direction of movement at the rotation speed (degrees/s).
    bool EnableRotation() const { return enableRotation_; }
    void SetEnableRotation(bool enabled) { enableRotation_ = enabled; }
    float RotationSpeed() const { return rotationSpeed_; }
    void SetRotationSpeed(float degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }
    // Without can-move the follower keeps its paths but moves only through the manual steps.
    bool CanMove() const { return canMove_; }
    void SetCanMove(bool canMove) { canMove_ = canMove; }
    // A stopped follower stands still on its path.
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    bool ConstrainInsideGraph() const { return constrainInsideGraph_; }
    void SetConstrainInsideGraph(bool constrain);
    // Kept for callers that read it; with no rigid bodies here nothing falls.
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity) { gravity_ = gravity; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    float RepathInterval() const { return repathInterval_; }
    void SetRepathInterval(float seconds) { repathInterval_ = seconds; }

    std::optional<Vec3> Destination() const { return destination_; }
    // Cheap to call every frame: it only stores the point.
    void SetDestination(Vec3 destination) { destination_ = destination; }

    bool HasPath() const { return hasPath_; }
    bool PathPending() const { return pending_ != nullptr; }
    bool ReachedEndOfPath() const { return reachedEnd_; }

    // Puts the agent at `position` (on the mesh when constrained) and drops its path; a set
    // destination is searched again at the next update.
    void Teleport(Vec3 position);

    // Manual movement, for agents a script moves (can-move off): Move adds a displacement for the
    // next MovementUpdate; MovementUpdate tells where the follower would go in `deltaTime` (its
    // path plus the added displacement) without going there; FinalizeMovement goes there, clamped
    // onto the mesh when constrained.
    void Move(Vec3 deltaPosition) { accumulatedMove_ += deltaPosition; }
    void MovementUpdate(float deltaTime, Vec3& nextPosition, Quat& nextRotation);
    void FinalizeMovement(Vec3 nextPosition, Quat nextRotation);

    AvoidanceController* Avoidance() const { return avoidance_; }

private:
    friend class AvoidanceController;
    friend class Detail::Crowd;
    friend class PathFinder;

    void Detach();
    // Path bookkeeping of one update: adopt a finished search, keep the corridor valid, follow the
    // destination, start searches.
    void PrepareStep(float deltaTime);
    void Adopt(const NavPath& path);
    // Places the corridor on the mesh when it is not; false when there is no mesh near.
    bool EnsureOnMesh();
    // Towards the next corner of the path; slow enough near the end to stop there with
    // `deceleration` (units/s²) and without passing it in one step.
    Vec3 ComputeDesiredVelocity(float deltaTime, float deceleration = std::numeric_limits<float>::infinity());
    void ClampOntoMesh(Vec3 target);
    void ApplyCrowdMove(Vec3 position, float deltaTime);
    Quat TurnTowards(Vec3 direction, float deltaTime) const;

    PathFinder* finder_;
    std::unique_ptr<dtPathCorridor> corridor_;
    AvoidanceController* avoidance_ = nullptr;

    Vec3 position_;
    Quat rotation_;
    Vec3 velocity_;
    Vec3 desiredVelocity_;
    Vec3 accumulatedMove_;
    float lastDeltaTime_ = 0;
    bool moved_ = false;

    float radius_ = 0.5f;
    float maxSpeed_ = 1.0f;
    float endReachedDistance_ = 0.2f;
    bool enableRotation_ = true;
    float rotationSpeed_ = 360.0f;
    bool canMove_ = true;
    bool isStopped_ = false;
    bool constrainInsideGraph_ = true;
    Vec3 gravity_{0, -9.81f, 0};
    bool enabled_ = true;
    float repathInterval_ = 0.5f;

    std::optional<Vec3> destination_;
    std::shared_ptr<NavPath> pending_;
    // The last adopted path, whose buffers the next request reuses.
    std::shared_ptr<NavPath> spare_;
    Vec3 requestedEnd_;
    float sinceRepath_ = std::numeric_limits<float>::infinity();
    bool repathNow_ = false;
    bool hasPath_ = false;
    bool reachedEnd_ = false;
};

}  // namespace Kestrel::Nav
