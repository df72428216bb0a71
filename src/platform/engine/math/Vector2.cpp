/*
 * Implements the 2D vector operations that need branches, roots or angles. Indexing throws on a
 * bad index, the angle functions work in degrees, and SmoothDamp lends its work to the Vector3
 * version.
 */
#include "platform/engine/math/Vector2.h"

#include <ostream>
#include <stdexcept>

namespace Kestrel::Engine {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Invalid Vector2 index");
    }
}

float Vector2::operator[](int index) const {
    // Reuses the bounds check of the other overload, which only selects a member and modifies
    // nothing.
    return const_cast<Vector2&>(*this)[index];
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toVector = target - current;
    const float sqrDistance = toVector.SqrMagnitude();
    // The zero test prevents a division by zero below. From (0, 0) to (3, 4) with a step of 2, 25
    // exceeds 4, so the result is (1.2, 1.6). A negative step moves away from the target.
    if (sqrDistance == 0 || (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toVector / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    const float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude > maxLength * maxLength) {
        return vector / std::sqrt(sqrMagnitude) * maxLength;
    }
    return vector;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // A zero vector has no direction, so the angle is defined as 0 instead of dividing by zero.
    if (denominator < kEpsilonNormalSqrt) {
        return 0;
    }
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the z of the cross product: right to up gives +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Every input has z = 0, so the motion stays in the plane and dropping z afterwards loses
    // nothing.
    Vector3 velocity{currentVelocity.x, currentVelocity.y, 0};
    const Vector3 result =
        Vector3::SmoothDamp(Vector3{current.x, current.y, 0}, Vector3{target.x, target.y, 0}, velocity,
                            smoothTime, maxSpeed, deltaTime);
    currentVelocity = {velocity.x, velocity.y};
    return {result.x, result.y};
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace Kestrel::Engine
