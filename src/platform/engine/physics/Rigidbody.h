#pragma once

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Engine {

template <class T>
class FieldList;

// How AddForce and AddTorque take their vector: a force over the next fixed step, or an impulse
// that changes the velocity at once.
enum class ForceMode { Force, Impulse };

// A body that the fixed step moves: gravity (the physics scene's), the forces and impulses given to
// it, and its own velocity and spin. The colliders on its object and below (down to another body)
// are its shape; for triggers they stand for this body, not for their root object, and the trigger
// callbacks of those colliders reach this object too. With collision detection on, a moving body
// rests on the solid colliders that are not moving bodies: its box around its solid colliders is
// pushed out of theirs along the shallowest axis, its velocity into them dropped, and while it lies
// on top it slows by ground friction. Bodies do not push each other. A kinematic body moves only by
// its transform; with collision detection off its colliders take part in no trigger contact.
class Rigidbody final : public Component {
public:
    // Unity's cap on the spin, radians per second.
    static constexpr float DefaultMaxAngularVelocity = 7.0f;

    Rigidbody();
    ~Rigidbody() override;

    // "mass", "drag", "angularDrag", "useGravity", "isKinematic", "detectCollisions".
    static void DeclareFields(FieldList<Rigidbody>& fields);

    float Mass() const { return mass_; }
    // A mass at or below zero is refused (ArgumentOutOfRangeException).
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    bool IsKinematic() const { return isKinematic_; }
    // Turning kinematic stops the body where it is.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool DetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect) { detectCollisions_ = detect; }

    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(Vector3 velocity) { velocity_ = velocity; }
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 velocity);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float velocity) { maxAngularVelocity_ = velocity; }

    // Ignored on a kinematic body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The spin it gives is the torque over the inertia of the body's box (as a solid box of its mass).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // One fixed step of `step` seconds under `gravity` (the physics scene calls it).
    void Integrate(float step, Vector3 gravity);
    // The collision step pushed the body out along `normal` (a unit world axis).
    void OnPushedOut(Vector3 normal, float step);

    // The body a collider belongs to: the nearest on its object or above; null when none.
    static Rigidbody* Of(const Collider& collider);

private:
    void OnEnableInternal() override;
    void OnDisableInternal() override;
    Vector3 Inertia() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
    float maxAngularVelocity_ = DefaultMaxAngularVelocity;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 force_;
    Vector3 torque_;
    bool registered_ = false;
};

}  // namespace Kestrel::Engine
