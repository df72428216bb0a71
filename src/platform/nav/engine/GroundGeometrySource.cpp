/*
 * Gathers the walkable geometry of a scene for the navigation mesh. A collection walks from the
 * scene's root objects to the colliders below them, drops those that fail the live, trigger or
 * layer tests, and hands the world shape of the rest to the geometry. Boxes go in directly, while
 * spheres and capsules share one mesh builder, in which a sphere is a capsule whose two ends
 * coincide. The lists of roots and colliders are members used as scratch space, so collections on
 * one source must not overlap.
 */
#include "platform/nav/engine/GroundGeometrySource.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Geometry.h"
#include "platform/nav/engine/NavConversions.h"

namespace Kestrel::Nav {

namespace {

// The order of the operands sets the sign: X cross Y gives +Z here, and Y cross X gives -Z. The
// winding test in AddRoundShape rests on this.
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Projects the point on the line and clamps to the ends. With a = (0,0,0), b = (0,2,0) and point
// (1,3,0), t is 6 / 4 = 1.5, clamped to 1, which gives b.
Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 point) {
    const Vec3 ab = b - a;
    const float lengthSquared = ab.SqrMagnitude();
    // Coinciding ends, as for a sphere, would otherwise divide zero by zero.
    if (lengthSquared <= 0) {
        return a;
    }
    const float t = std::clamp(Dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

// The points within `radius` of the segment p0-p1 (a sphere when they coincide), as a closed mesh
// of rings around the axis: enough for the rasterizer to find the walkable cap on top and the
// blocking sides.
void AddRoundShape(NavGeometry& geometry, Vec3 p0, Vec3 p1, float radius) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(radius > 0)) {
        return;
    }
    constexpr int Segments = 12;
    constexpr int HalfRings = 4;
    constexpr float HalfPi = std::numbers::pi_v<float> * 0.5f;
    const Vec3 axis = p1 - p0;
    const float length = axis.Magnitude();
    const Vec3 w = length > 1e-6f ? axis / length : Vec3{0, 1, 0};
    // The helper must not be near parallel to the axis, or the cross product shrinks to nothing
    // and cannot be normalised. An upright capsule has w.y = 1, so it takes X and gets u =
    // (0,0,-1).
    const Vec3 helper = std::abs(w.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Cross(w, helper);
    u = u / u.Magnitude();
    const Vec3 v = Cross(w, u);

    std::vector<Vec3> vertices;
    // Two poles and 8 rings of 12 make 98 vertices.
    vertices.reserve(2 + 2 * HalfRings * Segments);
    vertices.push_back(p1 + w * radius);
    // Rings from the top pole down: the upper half ends with its equator around p1, the lower one
    // starts with its equator around p0.
    for (int ring = 0; ring < 2 * HalfRings; ++ring) {
        const bool upper = ring < HalfRings;
        // Angles from the top pole: the upper rings lie at 22.5, 45, 67.5 and 90 degrees, the
        // lower ones at 90, 112.5, 135 and 157.5. The band between the two equators forms the
        // straight side of a capsule and has no area on a sphere.
        const float theta = HalfPi * static_cast<float>(upper ? ring + 1 : ring) / HalfRings;
        const Vec3 center = (upper ? p1 : p0) + w * (radius * std::cos(theta));
        const float ringRadius = radius * std::sin(theta);
        for (int s = 0; s < Segments; ++s) {
            const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / Segments;
            vertices.push_back(center + (u * std::cos(phi) + v * std::sin(phi)) * ringRadius);
        }
    }
    const int bottomPole = static_cast<int>(vertices.size());
    vertices.push_back(p0 - w * radius);

    std::vector<int> indices;
    // Vertex 0 is the top pole, so the rings start at 1. The modulo closes each ring: segment 12
    // of ring 0 is vertex 1 again.
    const auto ringVertex = [](int ring, int segment) { return 1 + ring * Segments + segment % Segments; };
    for (int s = 0; s < Segments; ++s) {
        indices.insert(indices.end(), {0, ringVertex(0, s), ringVertex(0, s + 1)});
        for (int ring = 0; ring + 1 < 2 * HalfRings; ++ring) {
            const int a = ringVertex(ring, s);
            const int b = ringVertex(ring, s + 1);
            const int c = ringVertex(ring + 1, s + 1);
            const int d = ringVertex(ring + 1, s);
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
        indices.insert(indices.end(),
                       {bottomPole, ringVertex(2 * HalfRings - 1, s + 1), ringVertex(2 * HalfRings - 1, s)});
    }
    // Wind every triangle as the engine does (outwards), whatever way the rings turned out.
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3 a = vertices[static_cast<std::size_t>(indices[i])];
        const Vec3 b = vertices[static_cast<std::size_t>(indices[i + 1])];
        const Vec3 c = vertices[static_cast<std::size_t>(indices[i + 2])];
        const Vec3 middle = (a + b + c) / 3.0f;
        // The vector from the nearest axis point to the triangle's middle points out of the shape.
        // A negative product means that the normal points inwards, and swapping two corners turns
        // it round.
        if (Dot(Cross(b - a, c - a), middle - ClosestOnSegment(p0, p1, middle)) < 0) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    geometry.AddTriangles(NavTransform{}, vertices, indices);
}

}  // namespace

void GroundGeometrySource::CollectGeometry(NavGeometry& geometry) {
    scene_.GetRootGameObjects(roots_);
    for (const auto* root : roots_) {
        root->GetComponentsInChildren<Engine::Collider>(colliders_);
        for (const auto* collider : colliders_) {
            if (!collider->IsActiveAndEnabled() || collider->IsTrigger() ||
                !mask_.Contains(collider->GetGameObject().Layer())) {
                continue;
            }
            const Engine::WorldShape shape = collider->GetWorldShape();
            switch (shape.kind) {
                case Engine::WorldShape::Kind::Box:
                    // The shape holds half extents and the box is given its full size: 0.5 becomes
                    // 1.
                    geometry.AddBox(NavTransform{ToNav(shape.center), ToNav(shape.rotation)}, {},
                                    ToNav(shape.halfExtents * 2.0f));
                    break;
                case Engine::WorldShape::Kind::Sphere:
                    AddRoundShape(geometry, ToNav(shape.center), ToNav(shape.center), shape.radius);
                    break;
                case Engine::WorldShape::Kind::Capsule:
                    AddRoundShape(geometry, ToNav(shape.p0), ToNav(shape.p1), shape.radius);
                    break;
            }
        }
    }
    // The pointers are dropped because the objects may be gone by the next scan; the vectors keep
    // their capacity.
    roots_.clear();
    colliders_.clear();
}

}  // namespace Kestrel::Nav
