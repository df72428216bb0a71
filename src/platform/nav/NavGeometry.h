#pragma once

#include <span>
#include <vector>

#include "platform/nav/NavMath.h"

namespace Kestrel::Nav {

// Where a collider or mesh sits in the world: scale first, then rotation, then position.
struct NavTransform {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    Vec3 TransformPoint(Vec3 local) const { return position + rotation.Rotate(Scale(local, scale)); }
};

// The walkable geometry of a stage as world-space triangles. Upward-facing surfaces no steeper
// than the agent's maximum slope become walkable; everything else only blocks.
class NavGeometry {
public:
    // A box collider: `center` and `size` in the collider's own space.
    void AddBox(const NavTransform& transform, Vec3 center, Vec3 size);
    // A triangle soup; each three indices make one triangle, wound clockwise seen from its
    // front, as the engine winds its meshes.
    void AddTriangles(const NavTransform& transform, std::span<const Vec3> vertices,
                      std::span<const int> indices);
    void Clear();

    bool Empty() const { return vertices_.empty(); }
    std::size_t TriangleCount() const { return vertices_.size() / 9; }
    // Nine floats per triangle: x, y, z of its three corners.
    const std::vector<float>& TriangleVertices() const { return vertices_; }
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

private:
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);

    std::vector<float> vertices_;
    Vec3 boundsMin_;
    Vec3 boundsMax_;
};

// What the path finder scans: the stage's walkable colliders and tiles, collected afresh at
// every scan so that tiles opened since the last one are included.
class INavGeometrySource {
public:
    virtual ~INavGeometrySource() = default;
    virtual void CollectGeometry(NavGeometry& geometry) = 0;
};

}  // namespace Kestrel::Nav
