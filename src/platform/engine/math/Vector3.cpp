/*
 * Implements the 3D vector operations that go beyond simple component arithmetic: limited steps,
 * projections, angles, spherical blends and damped motion. Slerp and RotateTowards both rely on
 * SlerpUnclamped, which treats direction and length separately, and they fall back to
 * straight-line movement when a vector is too short to have a direction. SmoothDamp keeps no state
 * of its own; its velocity lives with the caller and must be passed back on the next step.
 */
#include "platform/engine/math/Vector3.h"

#include <ostream>
#include <stdexcept>

namespace Kestrel::Engine {

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Invalid Vector3 index");
    }
}

float Vector3::operator[](int index) const {
    // The non-const overload only picks a member, so casting const away here modifies nothing and
    // keeps the bounds check in one place.
    return const_cast<Vector3&>(*this)[index];
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toVector = target - current;
    const float sqrDistance = toVector.SqrMagnitude();
    // Comparing squares avoids a root, and reaching the target returns it exactly, free of
    // rounding. A negative step skips the distance test and moves away.
    if (sqrDistance == 0 || (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toVector / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude > maxLength * maxLength) {
        return vector / std::sqrt(sqrMagnitude) * maxLength;
    }
    return vector;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon) {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have any length: (2, 3, 0) projected on (2, 0,
    // 0) gives (2, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    // With a near-zero normal, Project returns zero and the vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // Expects a unit inNormal; it is not normalized here.
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) {
        return 0;
    }
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis decides only the sign; the size is the full angle between the vectors, not the
    // angle seen along the axis. Forward to right about up gives +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    // Length is blended linearly apart from direction: halfway from (2, 0, 0) to (0, 4, 0) is a
    // vector of length 3 at 45 degrees.
    const float length = lengthA + (lengthB - lengthA) * t;
    if (lengthA < kEpsilon || lengthB < kEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    // Nearly equal directions have a cross product too short to yield a turning axis.
    if (angle < 1e-6f) {
        return LerpUnclamped(dirA, dirB, t).Normalized() * length;
    }
    Vector3 axis;
    if (cosine < -0.999999f) {
        // Opposite directions: turn about any axis perpendicular to them.
        axis = Cross(dirA, Right());
        // dirA lies along the right axis itself, so up is certain to be usable.
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Cross(dirA, Up());
        }
        axis.Normalize();
    } else {
        axis = Cross(dirA, dirB).Normalized();
    }
    // Rodrigues' rotation of dirA about axis by angle * t.
    const float theta = angle * t;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vector3 rotated = dirA * c + Cross(axis, dirA) * s + axis * (Dot(axis, dirA) * (1 - c));
    return rotated * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.Magnitude();
    const float targetLength = target.Magnitude();
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    // Without a direction there is no angle to limit, so only maxMagnitudeDelta applies.
    if (currentLength < kEpsilon || targetLength < kEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 currentDir = current / currentLength;
    const Vector3 targetDir = target / targetLength;
    const float angle = std::acos(Mathf::Clamp(Dot(currentDir, targetDir), -1.0f, 1.0f));
    if (angle < 1e-6f) {
        return targetDir * length;
    }
    // Directions 90 degrees (1.571 radians) apart with a limit of 0.5 give t of about 0.318. The
    // cap at 1 stops the turn at the target.
    const float t = std::fmin(1.0f, maxRadiansDelta / angle);
    return SlerpUnclamped(currentDir, targetDir, t).Normalized() * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x): for x = 1 it gives 0.3683 against 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    Vector3 change = current - target;
    // Limits speed by shortening the distance the spring sees: a maxSpeed of 10 and smoothTime of
    // 0.5 allow 5 units.
    const float maxChange = maxSpeed * smoothTime;
    const float sqrDistance = change.SqrMagnitude();
    if (sqrDistance > maxChange * maxChange) {
        change = change / std::sqrt(sqrDistance) * maxChange;
    }
    // The spring now pulls towards this nearer point, which is why the real target was saved for
    // the overshoot test.
    target = current - change;
    // One step of a critically damped spring. With a deltaTime of 0, temp is zero and decay is 1,
    // so position and velocity stay as they were.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // A positive dot product means the output has passed the real target, so it snaps there and
    // stops instead of swinging back.
    if (Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = Zero();
    }
    return output;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, CurrentDeltaTime());
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace Kestrel::Engine
