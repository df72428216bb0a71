#pragma once

#include <memory>
#include <optional>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/nav/PathFollower.h"
#include "platform/nav/engine/NavConversions.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Kestrel::Nav {

class PathFinderComponent;

// A unit's path follower on its object: the object's transform and the follower's pose are kept
// together. The scene's path finder writes the follower's pose to the transform after each of its
// updates (and Teleport, SetRotation and FinalizeMovement write it at once); a transform moved by
// anything else is taken as a teleport (position) or a new rotation before the next update.
// The follower moves while the component is enabled and its object active.
//
// The follower is made on first use or when the component is first enabled, at the transform's
// pose, from the scene's fields; it needs a path finder in the scene (InvalidOperationException
// otherwise).
class PathFollowerComponent final : public Engine::Component {
public:
    PathFollowerComponent();
    ~PathFollowerComponent() override;

    // "maxSpeed", "endReachedDistance", "enableRotation", "rotationSpeed", "canMove", "isStopped",
    // "constrainInsideGraph", "radius", "repathInterval".
    static void DeclareFields(Engine::FieldList<PathFollowerComponent>& fields);

    PathFollower& Follower();
    bool HasFollower() const { return follower_ != nullptr; }

    Engine::Vector3 Position() { return ToEngine(Follower().Position()); }
    Engine::Quaternion Rotation() { return ToEngine(Follower().Rotation()); }
    void SetRotation(Engine::Quaternion rotation);
    Engine::Vector3 Velocity() { return ToEngine(Follower().Velocity()); }

    float Radius() { return Follower().Radius(); }
    void SetRadius(float radius) { Follower().SetRadius(radius); }
    float MaxSpeed() { return Follower().MaxSpeed(); }
    void SetMaxSpeed(float speed) { Follower().SetMaxSpeed(speed); }
    float EndReachedDistance() { return Follower().EndReachedDistance(); }
    void SetEndReachedDistance(float distance) { Follower().SetEndReachedDistance(distance); }
    bool EnableRotation() { return Follower().EnableRotation(); }
    void SetEnableRotation(bool enabled) { Follower().SetEnableRotation(enabled); }
    float RotationSpeed() { return Follower().RotationSpeed(); }
    void SetRotationSpeed(float degreesPerSecond) { Follower().SetRotationSpeed(degreesPerSecond); }
    bool CanMove() { return Follower().CanMove(); }
    void SetCanMove(bool canMove) { Follower().SetCanMove(canMove); }
    bool IsStopped() { return Follower().IsStopped(); }
    void SetIsStopped(bool stopped) { Follower().SetIsStopped(stopped); }
    bool ConstrainInsideGraph() { return Follower().ConstrainInsideGraph(); }
    void SetConstrainInsideGraph(bool constrain) { Follower().SetConstrainInsideGraph(constrain); }
    Engine::Vector3 Gravity() { return ToEngine(Follower().Gravity()); }
    void SetGravity(Engine::Vector3 gravity);
    float RepathInterval() { return Follower().RepathInterval(); }
    void SetRepathInterval(float seconds) { Follower().SetRepathInterval(seconds); }

    std::optional<Engine::Vector3> Destination();
    void SetDestination(Engine::Vector3 destination);
    bool HasPath() { return Follower().HasPath(); }
    bool PathPending() { return Follower().PathPending(); }
    bool ReachedEndOfPath() { return Follower().ReachedEndOfPath(); }

    // Puts the agent there (onto the mesh when constrained) and drops its path.
    void Teleport(Engine::Vector3 position);

    // The manual steps (see PathFollower).
    void Move(Engine::Vector3 deltaPosition);
    void MovementUpdate(float deltaTime, Engine::Vector3& nextPosition, Engine::Quaternion& nextRotation);
    void FinalizeMovement(Engine::Vector3 nextPosition, Engine::Quaternion nextRotation);

private:
    friend class PathFinderComponent;

    void OnEnable() override;
    void OnDisable() override;
    // Makes the follower when there is a path finder; false when there is none.
    bool TryCreate();
    // Before the path finder's update: takes over a pose given to the transform by others.
    void AdoptTransform();
    // After it: the follower's pose onto the transform, when it changed (or always).
    void WritePose(bool always = false);

    // The scene's values, given to the follower when it is made.
    float maxSpeed_ = 1.0f;
    float endReachedDistance_ = 0.2f;
    bool enableRotation_ = true;
    float rotationSpeed_ = 360.0f;
    bool canMove_ = true;
    bool isStopped_ = false;
    bool constrainInsideGraph_ = true;
    float radius_ = 0.5f;
    float repathInterval_ = 0.5f;

    Engine::Ref<PathFinderComponent> finder_;
    std::unique_ptr<PathFollower> follower_;
    // The last pose given to the transform, as the follower had it and as the transform reads it.
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    Pose poseWritten_;
    Engine::Vector3 writtenPosition_;
    Engine::Quaternion writtenRotation_;
    bool registered_ = false;
};

}  // namespace Kestrel::Nav
