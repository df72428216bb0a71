#pragma once

#include <cmath>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Combat {

// One step of turning toward a target about the vertical axis: true when the forward already faces
// the horizontal direction to the target (dot above 0.999; a target straight above or below counts
// as faced); otherwise `rotation` looks along the forward turned toward that direction by at most
// speed x deltaTime radians, and the result is false. Pure, so decisions and the targeting system
// share it.
inline bool SmoothRotateToTarget(Kestrel::Engine::Vector3 position, Kestrel::Engine::Vector3 forward,
                                 Kestrel::Engine::Vector3 targetPosition, float speed, float deltaTime,
                                 Kestrel::Engine::Quaternion& rotation) {
    using Kestrel::Engine::Vector3;
    Vector3 direction{targetPosition.x - position.x, 0, targetPosition.z - position.z};
    const float length = direction.Magnitude();
    if (length <= Vector3::kEpsilon) {
        return true;
    }
    direction = Vector3{direction.x / length, 0, direction.z / length};
    Vector3 flat{forward.x, 0, forward.z};
    const float flatLength = flat.Magnitude();
    flat = flatLength > Vector3::kEpsilon ? Vector3{flat.x / flatLength, 0, flat.z / flatLength} : direction;
    if (Vector3::Dot(flat, direction) > 0.999f) {
        return true;
    }
    // Signed angle about +y from the forward to the direction (left-handed: x toward z is negative).
    const float current = std::atan2(flat.x, flat.z);
    const float wanted = std::atan2(direction.x, direction.z);
    float delta = wanted - current;
    constexpr float Pi = 3.14159265358979f;
    while (delta > Pi) {
        delta -= 2 * Pi;
    }
    while (delta < -Pi) {
        delta += 2 * Pi;
    }
    const float step = std::fmax(0.0f, speed * deltaTime);
    const float turned = current + (std::fabs(delta) <= step ? delta : std::copysign(step, delta));
    rotation = Kestrel::Engine::Quaternion::LookRotation(Vector3{std::sin(turned), 0, std::cos(turned)});
    return false;
}

// The rotation that looks horizontally at the target with world up; the current one when the
// target stands straight above or below.
inline Kestrel::Engine::Quaternion InstantRotateToTarget(Kestrel::Engine::Vector3 position,
                                                         Kestrel::Engine::Quaternion current,
                                                         Kestrel::Engine::Vector3 targetPosition) {
    using Kestrel::Engine::Vector3;
    const Vector3 direction{targetPosition.x - position.x, 0, targetPosition.z - position.z};
    if (direction.Magnitude() <= Vector3::kEpsilon) {
        return current;
    }
    return Kestrel::Engine::Quaternion::LookRotation(direction);
}

}  // namespace Cobbleton::Combat
