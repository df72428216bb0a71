#pragma once

#include <algorithm>
#include <cmath>

namespace Kestrel::Nav {

// The few vector and rotation operations navigation needs, in the engine's conventions
// (left-handed, Y up, +Z forward). The engine adapter converts to and from the engine's own types.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend constexpr bool operator==(Vec3, Vec3) = default;

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Horizontal() const { return {x, 0, z}; }
};

inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Magnitude();
}
inline float HorizontalDistance(Vec3 a, Vec3 b) {
    return (a - b).Horizontal().Magnitude();
}
inline Vec3 ComponentMin(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline Vec3 ComponentMax(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
inline Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quat Identity() { return {}; }
    friend constexpr bool operator==(Quat, Quat) = default;

    // The rotation of `degrees` about the Y axis (positive turns +Z towards +X).
    static Quat FromYaw(float degrees);
    // The rotation about Y that turns +Z towards the horizontal part of `forward`; identity when
    // that part is (nearly) zero.
    static Quat LookRotationFlat(Vec3 forward);

    // Yaw angle in degrees of the rotated +Z axis, in (-180, 180].
    float Yaw() const;
    Vec3 Rotate(Vec3 v) const;
};

// The angle in degrees between two rotations.
float Angle(Quat a, Quat b);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace Kestrel::Nav
