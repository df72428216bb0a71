/*
 * Builds rotations from angles, axes and directions, takes them apart again and blends between
 * them. Euler multiplies three AngleAxis turns and EulerAngles undoes that exact product, so the
 * two must change together. LookRotation makes an orthonormal basis for FromBasis, or falls back
 * to FromToRotation when the up direction gives no heading. The blends run from Slerp to
 * SlerpUnclamped, which hands close rotations to LerpUnclamped, and finish in Normalize, which
 * turns a near-zero quaternion into the identity. Nothing here keeps state between calls.
 */
#include "platform/engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

namespace Kestrel::Engine {

namespace {

// Maps an angle into [0, 360). fmod keeps the sign of its input, so 450 gives 90 directly while
// -90 stays -90 and needs the extra turn to become 270.
float WrapDegrees(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) {
        angle += 360.0f;
    }
    // fmod of a tiny negative number can round up to exactly 360.
    return angle >= 360.0f ? 0.0f : angle;
}

// Rotation-matrix rows from the columns of an orthonormal basis.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is well away from zero, since the other three are divided
    // by it. Here s is 4w: for the identity the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. A half turn about x has the diagonal 1, -1, -1, so s is 4 and x is 1,
        // where the first branch would have divided by zero.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Elements of R = Ry * Rx * Rz that isolate each angle.
    const float m12 = 2.0f * (y * z - w * x);
    // m12 is -sin(x). Rounding can push it slightly past 1, where asin would return NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex;
    float ey;
    float ez;
    // The limit lies near 89.74 degrees. Beyond it cos(x), a factor of both arguments of each
    // atan2 below, is too small to give reliable angles.
    if (std::fabs(sinX) < 0.99999f) {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all into y.
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        const float m20 = 2.0f * (x * z - w * y);
        ex = sinX > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // Only the combined turn can be recovered: Euler(90, 30, 10) comes back as about (90, 20,
        // 0), which is the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0) {
        return Identity();
    }
    // A quaternion stores half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    const float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    // q and -q are the same rotation. Making w non-negative keeps the angle in 0..180, so 270
    // degrees about up is reported as 90 degrees about down.
    const Quaternion q = w < 0 ? Quaternion{-x, -y, -z, -w} : *this;
    const Quaternion n = Normalize(q);
    angleDegrees = 2.0f * std::acos(Mathf::Clamp(n.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = std::sqrt(std::fmax(0.0f, 1.0f - n.w * n.w));
    // With almost no turn the axis is undefined and the division below would blow up, so a fixed
    // unit axis is returned.
    if (s < 1e-6f) {
        axis = Vector3::Right();
    } else {
        axis = {n.x / s, n.y / s, n.z / s};
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) {
        return Identity();
    }
    Vector3 right = Vector3::Cross(upwards, f);
    // The squared length also shrinks with upwards itself, so a zero or extremely short upwards
    // takes this path too.
    if (right.SqrMagnitude() < 1e-12f) {
        // Forward parallel to up: any heading will do, keep the shortest turn from the forward axis.
        return FromToRotation(Vector3::Forward(), f);
    }
    right.Normalize();
    // Recomputed because upwards need not be perpendicular to forward. f and right are
    // perpendicular unit vectors, so this needs no normalizing.
    const Vector3 up = Vector3::Cross(f, right);
    return FromBasis(right, up, f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 from = fromDirection.Normalized();
    const Vector3 to = toDirection.Normalized();
    if (from.SqrMagnitude() == 0 || to.SqrMagnitude() == 0) {
        return Identity();
    }
    const float cosine = Vector3::Dot(from, to);
    // For opposite directions both the cross product and 1 + cosine vanish, so a half turn about
    // some perpendicular axis is built explicitly.
    if (cosine < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), from);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up(), from);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vector3::Cross(from, to);
    // Adding 1 to the cosine halves the angle without trigonometry: at 90 degrees the axis has
    // length 1 and w is 1, which normalize to 0.7071 each.
    return Normalize({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqr = Dot(q, q);
    if (sqr == 0) {
        return Identity();
    }
    // Dividing by the squared length makes this the inverse for non-unit input too: (0, 0, 0, 2)
    // gives (0, 0, 0, 0.5).
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // Differences below roughly 0.16 degrees become exactly 0, which RotateTowards tests for
    // before dividing.
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (cosine < 0) {
        cosine = -cosine;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sin(angle) approaches zero and the weights below lose precision;
    // a normalized linear blend is practically the same there.
    if (cosine > 0.9995f) {
        return LerpUnclamped(a, b, t);
    }
    const float angle = std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    const float s = std::sin(angle);
    const float wa = std::sin((1 - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0) {
        return to;
    }
    // Turns by a fraction of the whole angle: 90 degrees apart with a limit of 30 gives t = 1/3.
    // The cap at 1 prevents overshoot, while a negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float magnitude = std::sqrt(Dot(q, q));
    if (magnitude < Mathf::Epsilon) {
        return Identity();
    }
    return {q.x / magnitude, q.y / magnitude, q.z / magnitude, q.w / magnitude};
}

// Expands q into its rotation matrix and applies that to v. The formula expects a unit q, which is
// not normalized here.
Vector3 operator*(Quaternion q, Vector3 v) {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace Kestrel::Engine
