#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

// A collider's shape in world space. Boxes are oriented; capsules are the points within `radius`
// of the segment p0-p1 (p0 == p1 for a sphere-like capsule).
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    float radius = 0;
    Vector3 p0;
    Vector3 p1;

    static WorldShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);
    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 p0, Vector3 p1, float radius);
};

namespace Geometry {

void Aabb(const WorldShape& shape, Vector3& min, Vector3& max);
bool Contains(const WorldShape& shape, Vector3 point);
// The point itself when it is inside the shape.
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point);
bool Overlap(const WorldShape& a, const WorldShape& b);
// The first entry of the ray (origin, unit direction) into the shape within maxDistance. A ray that
// starts inside the shape does not hit it.
bool Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

// Closest points between two segments, as parameters along each.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t);
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point);

}  // namespace Geometry
}  // namespace Kestrel::Engine
