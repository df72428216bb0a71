/*
 * Gathers forces and torques between steps, turns them into velocity and spin in Integrate, and
 * writes the resulting move and turn to the Transform. Impulses skip the gathering and change
 * velocity or spin at once. Spin from torques goes through SetAngularVelocity, which caps it. When
 * the collision step pushes the body out, OnPushedOut corrects the velocity that the next
 * Integrate starts from.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

namespace {

// Per second, while the body lies on a collider: how much of its sliding and spin it loses.
constexpr float GroundFriction = 8.0f;

}  // namespace

Rigidbody::Rigidbody() {
    DropAllMessages();
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::DeclareFields(FieldList<Rigidbody>& fields) {
    fields.Add(
        "mass", [](Rigidbody& body, const FieldValue& value) {
            // Written as a negated test so that NaN is refused too; mass later divides forces and
            // scales the inertia.
            const float mass = value.AsFloat();
            if (!(mass > 0)) {
                value.Fail("a body's mass must be above 0");
            }
            body.mass_ = mass;
        },
        [](const Rigidbody& from, Rigidbody& to, const CopyMap&) { to.mass_ = from.mass_; });
    fields.Add("drag", &Rigidbody::drag_)
        .Add("angularDrag", &Rigidbody::angularDrag_)
        .Add("useGravity", &Rigidbody::useGravity_)
        .Add("isKinematic", &Rigidbody::isKinematic_)
        .Add("detectCollisions", &Rigidbody::detectCollisions_);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0)) {
        throw ArgumentOutOfRangeException("A body's mass must be above 0");
    }
    mass_ = mass;
}

// The gathered force and torque are cleared as well, because Integrate returns early on a
// kinematic body and would otherwise apply them in the first step after it is switched back.
void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (kinematic) {
        velocity_ = {};
        angularVelocity_ = {};
        force_ = {};
        torque_ = {};
    }
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    angularVelocity_ = Vector3::ClampMagnitude(velocity, maxAngularVelocity_);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (mode == ForceMode::Impulse) {
        velocity_ += force / mass_;
    } else {
        force_ += force;
    }
}

Vector3 Rigidbody::Inertia() const {
    // A solid box of the body's mass, as big as the box around its solid colliders (a unit cube
    // when it has none).
    Vector3 size{1, 1, 1};
    if (registered_) {
        Vector3 min;
        Vector3 max;
        if (OwnerRuntime().GetPhysicsScene().BodyBox(*this, min, max)) {
            size = max - min;
        }
    }
    // For mass 12 and size (1, 2, 3), k is 1 and the result is (13, 10, 5). The floor of 1e-6
    // keeps the divisions by inertia finite when the box has no extent.
    const float k = mass_ / 12.0f;
    const auto axis = [k](float a, float b) { return std::max(k * (a * a + b * b), 1e-6f); };
    return {axis(size.y, size.z), axis(size.x, size.z), axis(size.x, size.y)};
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (mode == ForceMode::Impulse) {
        const Vector3 inertia = Inertia();
        SetAngularVelocity(angularVelocity_ +
                           Vector3{torque.x / inertia.x, torque.y / inertia.y, torque.z / inertia.z});
    } else {
        torque_ += torque;
    }
}

void Rigidbody::Integrate(float step, Vector3 gravity) {
    if (isKinematic_ || step <= 0) {
        return;
    }
    Vector3 acceleration = force_ / mass_;
    if (useGravity_) {
        acceleration += gravity;
    }
    // Velocity changes before position, so this step's move already includes this step's
    // acceleration.
    velocity_ += acceleration * step;
    if (torque_ != Vector3{}) {
        const Vector3 inertia = Inertia();
        SetAngularVelocity(angularVelocity_ + Vector3{torque_.x / inertia.x, torque_.y / inertia.y,
                                                      torque_.z / inertia.z} * step);
    }
    // Emptied on each step, so a lasting push must be added again before the next one.
    force_ = {};
    torque_ = {};
    // Dividing keeps the sign of the velocity however large a positive drag is: drag 2 with a step
    // of 0.5 halves it.
    velocity_ *= 1.0f / (1.0f + drag_ * step);
    angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * step);

    Transform& transform = GetTransform();
    const Vector3 move = velocity_ * step;
    const float spin = angularVelocity_.Magnitude();
    // The threshold also keeps the division by spin below away from zero. The turn is multiplied
    // on the left because the spin is about world axes, and normalizing stops rounding errors from
    // building up over many steps.
    if (spin * step > 1e-7f) {
        const Quaternion turn = Quaternion::AngleAxis(spin * step * Mathf::Rad2Deg, angularVelocity_ / spin);
        transform.SetPositionAndRotation(transform.Position() + move, (turn * transform.Rotation()).Normalized());
    } else if (move != Vector3{}) {
        transform.SetPosition(transform.Position() + move);
    }
}

void Rigidbody::OnPushedOut(Vector3 normal, float step) {
    // Negative means moving against the normal. Velocity (3, -4, 0) on normal (0, 1, 0) gives -4,
    // and removing that part leaves (3, 0, 0).
    const float into = Vector3::Dot(velocity_, normal);
    if (into < 0) {
        velocity_ -= normal * into;
    }
    // Only an upward push counts as lying on something. With a step of 0.125 keep is 0.5, so
    // sliding and spin are halved while vertical speed is left alone.
    if (normal.y > 0.5f) {
        const float keep = 1.0f / (1.0f + GroundFriction * step);
        velocity_.x *= keep;
        velocity_.z *= keep;
        angularVelocity_ *= keep;
    }
}

Rigidbody* Rigidbody::Of(const Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<Rigidbody>(true);
}

void Rigidbody::OnEnableInternal() {
    OwnerRuntime().GetPhysicsScene().RegisterBody(*this);
    // Inertia asks the scene for the body's box only while this is set.
    registered_ = true;
}

void Rigidbody::OnDisableInternal() {
    OwnerRuntime().GetPhysicsScene().UnregisterBody(*this);
    registered_ = false;
}

}  // namespace Kestrel::Engine
