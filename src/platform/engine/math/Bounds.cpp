/*
 * Answers containment, overlap, nearest-point and ray queries on an axis-aligned box by treating
 * each axis separately between Min() and Max().
 */
#include "platform/engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrel::Engine {

bool Bounds::Contains(Vector3 p) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

float Bounds::SqrDistance(Vector3 p) const {
    const Vector3 closest = ClosestPoint(p);
    return (p - closest).SqrMagnitude();
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    // std::clamp requires min <= max, so the extents must not be negative; SqrDistance depends on
    // this too.
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const Vector3 min = Min();
    const Vector3 max = Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray nearly parallel to this axis's faces either misses outright or puts no limit on
        // enter and exit.
        if (std::fabs(direction) < 1e-12f) {
            if (origin < min[axis] || origin > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - origin) / direction;
        float t1 = (max[axis] - origin) / direction;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is in the box only while between all three pairs of faces, hence the latest
        // entry and the earliest exit. If x spans 1 to 3, origin 0 and direction 1 give 1 and 3.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    // The whole box lies behind the origin; `distance` is written only on a hit.
    if (exit < 0) {
        return false;
    }
    distance = enter;
    return true;
}

}  // namespace Kestrel::Engine
