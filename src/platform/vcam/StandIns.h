/*
 * Supplies vector, quaternion, pose and lens value types whose arithmetic lives entirely in the
 * header. Rotations are built from degrees by Quaternion's factory functions and act on vectors
 * through operator*, which is how Transform derives its directions from the stored rotation.
 * Rotating and comparing expect unit quaternions: AngleAxis and Slerp return them, while a product
 * is left as multiplied, so rounding can build up over a long chain until Normalize is applied.
 */
#pragma once

// Stand-ins for the engine's math, transforms and cameras, with the engine's names and
// conventions (left-handed, Y up, Euler angles in degrees applied Z, X, then Y), so that this
// layer builds before the engine's object model exists. They are meant to be replaced by
// `Kestrel::Engine` types one for one.

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kestrel::VCam {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Leaves t unbounded, so values outside 0..1 extrapolate: from 2 to 6 with t = 1.5 gives 8,
    // where Lerp stops at 6.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Compares the squared distance with a tolerance, so points closer than about 0.00001 units
    // count as equal. Such equality does not chain: a == b and b == c do not imply a == c.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        const Vector3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
    }
};

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const float length = axis.Magnitude();
        // A zero axis has no direction; returning early also avoids the division by length below.
        // Other axes need not be unit length, since that division normalises them.
        if (length <= 0) {
            return Identity();
        }
        const float half = degrees * 0.0174532924f * 0.5f;
        const float s = std::sin(half) / length;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    static Quaternion Euler(float x, float y, float z) {
        // In a product the right factor acts on the vector first, so the order of these factors is
        // what makes Z come first and Y last.
        return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) *
               AngleAxis(z, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Normalize(Quaternion q) {
        const float length = std::sqrt(Dot(q, q));
        if (length < 1e-6f) {
            return Identity();
        }
        return {q.x / length, q.y / length, q.z / length, q.w / length};
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        float cosine = Dot(a, b);
        // q and -q are the same rotation. Negating b when the dot product is negative makes the
        // blend take the shorter arc.
        if (cosine < 0) {
            cosine = -cosine;
            b = {-b.x, -b.y, -b.z, -b.w};
        }
        float wa = 1 - t;
        float wb = t;
        // For nearly equal rotations sin(angle) approaches zero and the division would be
        // unstable, so the linear weights stay and Normalize restores unit length.
        if (cosine < 0.9995f) {
            const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
            const float s = std::sin(angle);
            wa = std::sin((1 - t) * angle) / s;
            wb = std::sin(t * angle) / s;
        }
        return Normalize(
            {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
    }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2u x (u x v), u the vector part.
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const Vector3 cc{u.y * c.z - u.z * c.y, u.z * c.x - u.x * c.z, u.x * c.y - u.y * c.x};
        return v + c * (2 * q.w) + cc * 2;
    }
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // accepts differences up to roughly 0.16 degrees.
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 0.000001f; }
};

// A scene transform (world pose only).
class Transform {
public:
    Vector3 position;
    Quaternion rotation;

    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        position = p;
        rotation = r;
    }
    void SetEulerAngles(Vector3 euler) { rotation = Quaternion::Euler(euler); }
    Vector3 Forward() const { return rotation * Vector3::Forward(); }
    Vector3 Up() const { return rotation * Vector3::Up(); }
    Vector3 Right() const { return rotation * Vector3::Right(); }
    Vector3 TransformDirection(Vector3 direction) const { return rotation * direction; }
};

// The engine camera the brain places: a transform and a perspective lens.
struct Camera {
    Transform transform;
    float fieldOfView = 60;
    float aspect = 16.0f / 9.0f;
};

}  // namespace Kestrel::VCam
