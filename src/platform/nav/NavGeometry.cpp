/*
 * Turns box colliders and indexed triangles into one flat list of world-space triangles, nine
 * floats apiece, and grows an axis-aligned bounding box around them. Both ways in go through
 * AddTriangle, which stores corners in the order given, so the winding is settled before the call.
 * The list and the bounds describe the same triangles and change together; the bounds of an empty
 * list are zero.
 */
#include "platform/nav/NavGeometry.h"

#include <array>
#include <string>

#include "platform/base/Exceptions.h"

namespace Kestrel::Nav {

void NavGeometry::AddBox(const NavTransform& transform, Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                         center.z + ((i & 4) ? h.z : -h.z)};
        c[static_cast<std::size_t>(i)] = transform.TransformPoint(local);
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Each face is wound clockwise seen from outside.
    static constexpr int faces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {0, 2, 3, 1},  // front (-z)
        {4, 5, 7, 6},  // back (+z)
        {0, 4, 6, 2},  // left (-x)
        {1, 3, 7, 5},  // right (+x)
    };
    // A mirroring scale turns the winding inside out; flip it back so the top stays walkable.
    const bool mirrored = (transform.scale.x * transform.scale.y * transform.scale.z) < 0;
    for (const auto& f : faces) {
        const Vec3& a = c[static_cast<std::size_t>(f[0])];
        const Vec3& b = c[static_cast<std::size_t>(f[1])];
        const Vec3& cc = c[static_cast<std::size_t>(f[2])];
        const Vec3& d = c[static_cast<std::size_t>(f[3])];
        // Swapping the last two corners reverses a triangle: the top face 2, 6, 7, 3 normally
        // gives 2-6-7 and 2-7-3, mirrored 2-7-6 and 2-3-7.
        if (mirrored) {
            AddTriangle(a, cc, b);
            AddTriangle(a, d, cc);
        } else {
            AddTriangle(a, b, cc);
            AddTriangle(a, cc, d);
        }
    }
}

void NavGeometry::AddTriangles(const NavTransform& transform, std::span<const Vec3> vertices,
                               std::span<const int> indices) {
    if (indices.size() % 3 != 0) {
        throw ArgumentException("Triangle indices must come in threes, got " +
                                std::to_string(indices.size()));
    }
    // The indices are all checked before a triangle is added, so a throw leaves the geometry as it
    // was.
    for (const int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            throw ArgumentOutOfRangeException("Triangle index " + std::to_string(index) + " is outside the " +
                                              std::to_string(vertices.size()) + " vertices");
        }
    }
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        AddTriangle(transform.TransformPoint(vertices[static_cast<std::size_t>(indices[i])]),
                    transform.TransformPoint(vertices[static_cast<std::size_t>(indices[i + 1])]),
                    transform.TransformPoint(vertices[static_cast<std::size_t>(indices[i + 2])]));
    }
}

void NavGeometry::Clear() {
    vertices_.clear();
    boundsMin_ = {};
    boundsMax_ = {};
}

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // The bounds start from a real corner; starting from zero would stretch them to the origin for
    // a stage that lies far from it.
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = a;
    }
    for (const Vec3& v : {a, b, c}) {
        boundsMin_ = ComponentMin(boundsMin_, v);
        boundsMax_ = ComponentMax(boundsMax_, v);
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    }
}

}  // namespace Kestrel::Nav
