/*
 * Builds, applies, measures and blends rotations as quaternions. Angles cross the interface in
 * degrees and are turned into radians for the trigonometry. The formulas expect unit quaternions
 * and do not normalise them.
 */
#include "platform/nav/NavMath.h"

#include <numbers>

namespace Kestrel::Nav {

namespace {
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quat Quat::FromYaw(float degrees) {
    const float half = degrees * DegToRad * 0.5f;
    return {0, std::sin(half), 0, std::cos(half)};
}

Quat Quat::LookRotationFlat(Vec3 forward) {
    if (forward.x * forward.x + forward.z * forward.z < 1e-12f) {
        return Identity();
    }
    return FromYaw(std::atan2(forward.x, forward.z) * RadToDeg);
}

float Quat::Yaw() const {
    const Vec3 forward = Rotate({0, 0, 1});
    return std::atan2(forward.x, forward.z) * RadToDeg;
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2(q x (q x v)), q being the vector part.
    const Vec3 q{x, y, z};
    const Vec3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    const Vec3 qt{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
    return v + t * w + qt;
}

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    const float dot = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    return 2.0f * std::acos(dot) * RadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Also keeps the divisions below away from a zero angle.
    if (angle <= maxDegrees || angle < 1e-4f) {
        return to;
    }
    // Fraction of the arc to cover: 30 of 90 degrees gives a third. A negative limit counts as
    // zero and leaves the rotation at `from`.
    const float t = std::max(maxDegrees, 0.0f) / angle;
    float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // Negating `to` keeps its rotation but blends along the shorter arc.
    if (dot < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        dot = -dot;
    }
    const float theta = std::acos(std::min(dot, 1.0f));
    const float sinTheta = std::sin(theta);
    const float a = std::sin((1 - t) * theta) / sinTheta;
    const float b = std::sin(t * theta) / sinTheta;
    return {a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z, a * from.w + b * to.w};
}

}  // namespace Kestrel::Nav
