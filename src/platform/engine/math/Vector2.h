/*
 * Defines a 2D float vector whose simple component arithmetic is inline and constexpr, while the
 * longer operations are defined out of line. Normalized and Angle answer zero for input too short
 * to have a direction, and Lerp clamps its parameter before calling LerpUnclamped. Two notions of
 * equality exist side by side: the tolerant == and the exact Equals.
 */
#pragma once

#include <cmath>
#include <iosfwd>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

// == is approximate (the squared length of the difference below 1e-10), as in the engine.
struct Vector2 {
    // Vectors of this length or shorter normalize to zero.
    static constexpr float kEpsilon = 0.00001f;
    // Compared in Angle with the product of two lengths, not with a single length, hence the much
    // smaller value.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z, as the engine's conversion does.
    explicit constexpr Vector2(Vector3 v) : x(v.x), y(v.y) {}
    // Explicit like the constructor above, so a change of dimension has to be spelled out by the
    // caller.
    explicit constexpr operator Vector3() const { return {x, y, 0}; }

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    // Index 0, 1; anything else throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the root; enough for comparing lengths when the limit is squared as well.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float magnitude = Magnitude();
        // (3, 4) gives (0.6, 0.8), while (0.000001, 0) gives zero rather than a direction made of
        // rounding noise.
        return magnitude > kEpsilon ? Vector2{x / magnitude, y / magnitude} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // A quarter turn counter-clockwise that keeps the length: right becomes up.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // inNormal must have unit length, or the reflected part is scaled wrongly. (1, -1) off the
    // normal (0, 1) gives (1, 1).
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // currentVelocity is read and rewritten by each call, so the caller must keep it between
    // steps, one variable per smoothed value.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    // Component-wise like Scale, not a dot product.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        // The tolerance is a distance of about 0.00001, so equality is not transitive: x values 0,
        // 0.000008 and 0.000016 match their neighbours, but the first and last differ.
        return (a - b).SqrMagnitude() < 9.99999944e-11f;
    }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
    // Exact comparison, without the tolerance of ==. A NaN component makes a vector unequal even
    // to itself.
    constexpr bool Equals(Vector2 o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace Kestrel::Engine
