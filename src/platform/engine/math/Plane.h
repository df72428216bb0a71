#pragma once

#include <cmath>

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

// The points p with Dot(normal, p) + distance = 0; the normal side is positive.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0;

    constexpr Plane() = default;
    // The normal is normalized.
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    // Where the ray's line meets the plane, as the distance along it: false when parallel or behind
    // the origin (`enter` then 0, or the negative distance behind), as the engine answers.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        const float from = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = from / along;
        return enter > 0;
    }
};

}  // namespace Kestrel::Engine
