/*
 * Three-float value type for positions, directions and scales, whose basic arithmetic is inline
 * and constexpr. Magnitude, and Normalized through it, take a square root and so are left out of
 * constexpr, while SqrMagnitude stays usable in constant expressions and is what == compares.
 * Normalize overwrites the vector with the result of Normalized, and Lerp is LerpUnclamped with t
 * limited first. Equality comes in two strengths, approximate with == and != and exact with
 * Equals.
 */
#pragma once

#include <cmath>
#include <iosfwd>

#include "platform/engine/math/Mathf.h"

namespace Kestrel::Engine {

// A point or direction in the engine's left-handed, Y-up space: x right, y up, z forward.
// == is approximate (the squared length of the difference below 1e-10), as in the engine.
struct Vector3 {
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // z may be left out, which gives a vector in the z = 0 plane. x and y have no defaults, so a
    // single number never turns into a vector by accident.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    // Works as the start of a running Min: any finite component is smaller, so the first point
    // replaces it. NegativeInfinity does the same for Max.
    static constexpr Vector3 PositiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Index 0, 1, 2; anything else throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Enough for comparing lengths without the root, as long as the limit is squared too: (3, 4,
    // 0) gives 25, to be compared with 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The zero vector when the length is at most kEpsilon.
    Vector3 Normalized() const {
        const float magnitude = Magnitude();
        // The test is on the length itself, not its square, so (0.000005, 0, 0) becomes zero. A
        // NaN length also fails the comparison and gives zero.
        return magnitude > kEpsilon ? Vector3{x / magnitude, y / magnitude, z / magnitude} : Zero();
    }
    void Normalize() { *this = Normalized(); }
    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Right() with Up() gives (0, 0, 1), which is
    // Forward(), and the swapped call gives Back(). Parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Chooses per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1,
    // 2, 0). If a component is NaN the comparison is false and b's component is taken.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // t outside 0..1 extrapolates: from x = 2 to x = 6, t = 1.5 gives 8. At t = 1 rounding can
    // leave the result slightly off b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees, negative when the turn from `from` to `to` is counter-clockwise around `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Interpolates direction along the great circle and length linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns `current` towards `target` by at most `maxRadiansDelta` and changes its length by at most
    // `maxMagnitudeDelta`.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity);

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // s is a copy, so v *= v.x scales all three components by the old x: (2, 3, 4) becomes (4, 6,
    // 8).
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // A difference of 0.000005 on one axis squares to 2.5e-11 and counts as equal; 0.00002 squares
    // to 4e-10 and does not. The relation is not transitive, so it does not suit hashing or
    // sorting. Infinity minus infinity is NaN, so PositiveInfinity() == PositiveInfinity() is
    // false; Equals returns true for that pair.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return (a - b).SqrMagnitude() < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
    // Exact, component by component.
    constexpr bool Equals(Vector3 o) const { return x == o.x && y == o.y && z == o.z; }
};

std::ostream& operator<<(std::ostream& out, Vector3 v);

}  // namespace Kestrel::Engine
