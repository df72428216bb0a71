/*
 * Answers the shape questions of physics for boxes, spheres and capsules: bounds, containment,
 * nearest point, overlap and raycast. A sphere or capsule is a segment from p0 to p1 with a
 * radius, the sphere's segment having no length, so one path serves both. For most box tests,
 * points are first carried into the box's own frame, where it is axis-aligned around the origin.
 * Overlap picks its method by the pair of kinds, and Raycast first asks Contains. Nothing is kept
 * between calls; half extents and radii must not be negative, and touching counts as inside or
 * overlapping.
 */
#include "platform/engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrel::Engine {

// p0, p1 and radius are not set for a box, so a box must not reach the segment code.
WorldShape WorldShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    WorldShape shape;
    shape.kind = Kind::Box;
    shape.center = center;
    shape.halfExtents = halfExtents;
    shape.rotation = rotation;
    return shape;
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape shape;
    shape.kind = Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    // Both ends at the centre make the sphere a capsule of no length.
    shape.p0 = center;
    shape.p1 = center;
    return shape;
}

WorldShape WorldShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape shape;
    shape.kind = Kind::Capsule;
    shape.center = (p0 + p1) * 0.5f;
    shape.radius = radius;
    shape.p0 = p0;
    shape.p1 = p1;
    return shape;
}

namespace Geometry {

namespace {

// A point in the box's own frame, centred on it.
Vector3 ToBoxLocal(const WorldShape& box, Vector3 point) {
    return Quaternion::Inverse(box.rotation) * (point - box.center);
}

// A point inside comes back unchanged, which makes the squared distance below zero for it. Needs
// half to be non-negative on each axis.
Vector3 ClampToBox(Vector3 local, Vector3 half) {
    return {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
            std::clamp(local.z, -half.z, half.z)};
}

float SqrDistanceToBoxLocal(Vector3 local, Vector3 half) {
    return (local - ClampToBox(local, half)).SqrMagnitude();
}

bool InsideBoxLocal(Vector3 local, Vector3 half) {
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

// The smallest squared distance between a segment (in the box frame) and the box. The squared
// distance to a convex set along a segment is convex, so a ternary search finds its minimum.
float SqrDistanceSegmentBox(Vector3 a, Vector3 b, Vector3 half) {
    float lo = 0;
    float hi = 1;
    const auto at = [&](float t) { return SqrDistanceToBoxLocal(a + (b - a) * t, half); };
    // Each step keeps two thirds of the range, so about 40 steps bring it under 1e-7; the cap of
    // 60 ends the loop if float rounding stops it from shrinking.
    for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i) {
        const float m1 = lo + (hi - lo) / 3;
        const float m2 = hi - (hi - lo) / 3;
        // By convexity, when m1 is no worse than m2, nothing beyond m2 can be lower, so that third
        // is dropped; otherwise the first third goes.
        if (at(m1) <= at(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    // The ends are measured too, since the search only comes close to a minimum that lies exactly
    // on one.
    return std::min({at(0), at(1), at((lo + hi) * 0.5f)});
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // Separating axes: the 3 face normals of each box and the 9 edge cross products.
    Vector3 axesA[3] = {a.rotation * Vector3::Right(), a.rotation * Vector3::Up(),
                        a.rotation * Vector3::Forward()};
    Vector3 axesB[3] = {b.rotation * Vector3::Right(), b.rotation * Vector3::Up(),
                        b.rotation * Vector3::Forward()};
    float r[3][3];
    float absR[3][3];
    constexpr float epsilon = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(axesA[i], axesB[j]);
            // For nearly parallel edges the cross product is almost zero and both sides of the
            // edge test shrink to rounding noise; the small addition keeps that noise from
            // reporting a gap.
            absR[i][j] = std::fabs(r[i][j]) + epsilon;
        }
    }
    const Vector3 d = b.center - a.center;
    // The offset between centres, expressed along a's axes, so the tests below need only t and r.
    const float t[3] = {Vector3::Dot(d, axesA[0]), Vector3::Dot(d, axesA[1]), Vector3::Dot(d, axesA[2])};
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // A gap on one axis is proof enough. Two aligned boxes with half extents 1 and centres 2.5
        // apart on x are separate, as 2.5 > 1 + 1; at exactly 2 they touch and go on as
        // overlapping.
        if (std::fabs(t[i]) > ra + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        // The sum is the centre offset projected on b's axis j, rebuilt from its parts along a's
        // axes.
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is perpendicular to both edges,
            // so only the other two extents of each box add to its reach.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

// Sphere-likes (spheres and capsules) as segments with a radius.
bool IsRound(const WorldShape& s) {
    return s.kind != WorldShape::Kind::Box;
}

// Solves t² + 2bt + c = 0, which holds only for a direction of unit length. From (-5, 0, 0) along
// x towards a unit sphere at the origin, b is -5 and c is 24, so t is 4. From an origin inside the
// sphere t is negative, which the caller must reject.
bool RaySphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float& t) {
    const Vector3 m = origin - center;
    const float b = Vector3::Dot(m, direction);
    const float c = m.SqrMagnitude() - radius * radius;
    // The origin is outside and the ray points away from the centre.
    if (c > 0 && b > 0) {
        return false;
    }
    const float discriminant = b * b - c;
    if (discriminant < 0) {
        return false;
    }
    t = -b - std::sqrt(discriminant);
    return true;
}

}  // namespace

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point) {
    const Vector3 ab = b - a;
    const float lengthSqr = ab.SqrMagnitude();
    // Spheres come here with equal ends; the division below would be by zero.
    if (lengthSqr <= 0) {
        return a;
    }
    const float t = std::clamp(Vector3::Dot(point - a, ab) / lengthSqr, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds s and t, both within 0 to 1, at which the two segments are nearest: the points are p1 + d1
// * s and p2 + d2 * t. Segments of no length are settled first, because the general case divides
// by both squared lengths.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    constexpr float epsilon = 1e-12f;
    if (a <= epsilon && e <= epsilon) {
        s = t = 0;
        return;
    }
    if (a <= epsilon) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = Vector3::Dot(d1, r);
    if (e <= epsilon) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = Vector3::Dot(d1, d2);
    const float denominator = a * e - b * b;
    // For parallel segments the denominator is about zero and no single s is best, so 0 is taken
    // and the steps below correct it where t leaves its range.
    s = denominator > epsilon ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Once t is clamped, the old s no longer fits and is solved again for that end. For
    // (0,0,0)-(2,0,0) and (5,1,0)-(5,3,0), t comes out at -0.5 and becomes 0, then s is 2.5
    // clamped to 1, pairing (2,0,0) with (5,1,0).
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

void Aabb(const WorldShape& shape, Vector3& min, Vector3& max) {
    if (shape.kind == WorldShape::Kind::Box) {
        // The box's extent along each world axis is the sum of its rotated half axes' parts.
        const Vector3 ax = shape.rotation * Vector3{shape.halfExtents.x, 0, 0};
        const Vector3 ay = shape.rotation * Vector3{0, shape.halfExtents.y, 0};
        const Vector3 az = shape.rotation * Vector3{0, 0, shape.halfExtents.z};
        const Vector3 extent{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                             std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        min = shape.center - extent;
        max = shape.center + extent;
        return;
    }
    const Vector3 r{shape.radius, shape.radius, shape.radius};
    // The ends may come in either order, hence Min and Max. Ends (0, -2, 0) and (0, 2, 0) with
    // radius 1 give (-1, -3, -1) to (1, 3, 1).
    min = Vector3::Min(shape.p0, shape.p1) - r;
    max = Vector3::Max(shape.p0, shape.p1) + r;
}

bool Contains(const WorldShape& shape, Vector3 point) {
    if (shape.kind == WorldShape::Kind::Box) {
        return InsideBoxLocal(ToBoxLocal(shape, point), shape.halfExtents);
    }
    return (ClosestPointOnSegment(shape.p0, shape.p1, point) - point).SqrMagnitude() <=
           shape.radius * shape.radius;
}

Vector3 ClosestPoint(const WorldShape& shape, Vector3 point) {
    if (shape.kind == WorldShape::Kind::Box) {
        const Vector3 local = ToBoxLocal(shape, point);
        return shape.center + shape.rotation * ClampToBox(local, shape.halfExtents);
    }
    const Vector3 onSegment = ClosestPointOnSegment(shape.p0, shape.p1, point);
    const Vector3 offset = point - onSegment;
    const float distanceSqr = offset.SqrMagnitude();
    // Besides answering for inside points, this ensures that the distance divided by below is
    // above zero.
    if (distanceSqr <= shape.radius * shape.radius) {
        return point;
    }
    return onSegment + offset / std::sqrt(distanceSqr) * shape.radius;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (IsRound(a) && IsRound(b)) {
        float s = 0;
        float t = 0;
        ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, s, t);
        const Vector3 pa = a.p0 + (a.p1 - a.p0) * s;
        const Vector3 pb = b.p0 + (b.p1 - b.p0) * t;
        const float reach = a.radius + b.radius;
        // Squared values avoid a root; spheres of radius 1 and 2 with centres 3 apart give 9 <= 9
        // and overlap.
        return (pa - pb).SqrMagnitude() <= reach * reach;
    }
    if (!IsRound(a) && !IsRound(b)) {
        return BoxBox(a, b);
    }
    const WorldShape& box = IsRound(a) ? b : a;
    const WorldShape& round = IsRound(a) ? a : b;
    // Rotating into the box's frame keeps lengths, so the radius can be compared unchanged.
    const Vector3 p0 = ToBoxLocal(box, round.p0);
    const Vector3 p1 = ToBoxLocal(box, round.p1);
    // A segment of no length needs one point test in place of the search.
    const float distanceSqr = round.kind == WorldShape::Kind::Sphere || (p0 - p1).SqrMagnitude() == 0
                                  ? SqrDistanceToBoxLocal(p0, box.halfExtents)
                                  : SqrDistanceSegmentBox(p0, p1, box.halfExtents);
    return distanceSqr <= round.radius * round.radius;
}

bool Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
    // A ray starting inside the shape or on its surface reports no hit, and the code below relies
    // on the origin being outside. The direction must have unit length for the distance to be in
    // world units.
    if (Contains(shape, origin)) {
        return false;
    }
    if (shape.kind == WorldShape::Kind::Box) {
        const Quaternion inverse = Quaternion::Inverse(shape.rotation);
        const Vector3 o = inverse * (origin - shape.center);
        const Vector3 d = inverse * direction;
        // The ray is cut by the three pairs of parallel faces; it is inside the box between the
        // latest entry and the earliest exit.
        float enter = -std::numeric_limits<float>::infinity();
        float exit = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float half = shape.halfExtents[axis];
            // Parallel to this pair of faces, the ray either stays outside them and misses or is
            // not limited by them; dividing by d would blow up.
            if (std::fabs(d[axis]) < 1e-12f) {
                if (o[axis] < -half || o[axis] > half) {
                    return false;
                }
                continue;
            }
            float t0 = (-half - o[axis]) / d[axis];
            float t1 = (half - o[axis]) / d[axis];
            // The lower face is taken as the entry, with its normal pointing to the negative side;
            // a swap means the upper face comes first. With half extent 1, an origin at x = -5 and
            // direction +x, t0 is 4, t1 is 6 and the normal is -x.
            float sign = -1;
            if (t0 > t1) {
                std::swap(t0, t1);
                sign = 1;
            }
            if (t0 > enter) {
                enter = t0;
                enterAxis = axis;
                enterSign = sign;
            }
            exit = std::min(exit, t1);
            if (enter > exit) {
                return false;
            }
        }
        // No entry axis is left when the direction is zero, and a negative entry means the box
        // lies behind the origin.
        if (enterAxis < 0 || enter < 0 || enter > maxDistance) {
            return false;
        }
        Vector3 localNormal;
        localNormal[enterAxis] = enterSign;
        distance = enter;
        normal = shape.rotation * localNormal;
        return true;
    }

    // A capsule: its body (a cylinder) or one of its end spheres, whichever comes first.
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal;
    float t = 0;
    for (const Vector3 end : {shape.p0, shape.p1}) {
        // The half of an end sphere buried in the body cannot win wrongly: a ray from outside
        // crosses the capsule's surface before reaching it, at a smaller t.
        if (RaySphere(end, shape.radius, origin, direction, t) && t >= 0 && t < best) {
            best = t;
            bestNormal = (origin + direction * t - end).Normalized();
        }
    }
    const Vector3 axis = shape.p1 - shape.p0;
    const float axisLengthSqr = axis.SqrMagnitude();
    // A sphere has no axis to normalize and is already settled by its end test.
    if (axisLengthSqr > 0) {
        const float axisLength = std::sqrt(axisLengthSqr);
        const Vector3 unit = axis / axisLength;
        const Vector3 m = origin - shape.p0;
        // With the parts along the axis removed, the infinite cylinder becomes a circle. The
        // shortened direction is no longer of unit length, so this quadratic keeps its factor a.
        const Vector3 dPerp = direction - unit * Vector3::Dot(direction, unit);
        const Vector3 mPerp = m - unit * Vector3::Dot(m, unit);
        const float a = dPerp.SqrMagnitude();
        const float b = Vector3::Dot(dPerp, mPerp);
        const float c = mPerp.SqrMagnitude() - shape.radius * shape.radius;
        // A ray along the axis can enter only through an end sphere, tested above.
        if (a > 1e-12f) {
            const float discriminant = b * b - a * c;
            if (discriminant >= 0) {
                const float hit = (-b - std::sqrt(discriminant)) / a;
                if (hit >= 0 && hit < best) {
                    const Vector3 point = origin + direction * hit;
                    const float along = Vector3::Dot(point - shape.p0, unit);
                    // Past the ends the infinite cylinder is not part of the capsule. With ends
                    // (0,0,0) and (0,4,0), radius 1 and a ray from (-5,2,0) along x, hit is 4 and
                    // along is 2, so it counts, with normal -x.
                    if (along >= 0 && along <= axisLength) {
                        best = hit;
                        const Vector3 onAxis = shape.p0 + unit * along;
                        bestNormal = (point - onAxis).Normalized();
                    }
                }
            }
        }
    }
    // The miss is tested on its own because an infinite maxDistance would let an infinite best
    // through the second test.
    if (best == std::numeric_limits<float>::infinity() || best > maxDistance) {
        return false;
    }
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace Geometry
}  // namespace Kestrel::Engine
