#pragma once

#include <cstdint>
#include <optional>

#include "platform/nav/NavMath.h"
#include "platform/nav/TiledNavMesh.h"

namespace Kestrel::Nav {

class PathFinder;

enum class NavMeshCutShape : std::uint8_t { Box, Cylinder };

struct NavMeshCutSettings {
    NavMeshCutShape shape = NavMeshCutShape::Box;
    // Centre of the shape in the cut's own space.
    Vec3 center{};
    // Box: full size along its axes (y is the height of the cut).
    Vec3 size{1, 1, 1};
    // Cylinder: radius and height around the centre.
    float radius = 0.5f;
    float height = 1.0f;
    // A moved cut recuts the mesh once it is this far from where it last cut, or turned this
    // many degrees, so that slow drifts do not rebuild tiles every frame.
    float updateDistance = 0.4f;
    float updateRotationDistance = 10.0f;
    bool enabled = true;
};

// A hole in the walkable mesh, there while the cut is enabled. The hole is widened by the
// agent radius the mesh is built for, as walls are. Only rotation about Y turns it.
class NavMeshCut {
public:
    NavMeshCut(PathFinder& finder, NavMeshCutSettings settings, Vec3 position = {}, Quat rotation = {});
    ~NavMeshCut();
    NavMeshCut(const NavMeshCut&) = delete;
    NavMeshCut& operator=(const NavMeshCut&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Vec3 Position() const { return position_; }
    Quat Rotation() const { return rotation_; }
    void SetPose(Vec3 position, Quat rotation);

private:
    friend class PathFinder;

    Detail::CutVolume Volume() const;
    void Refresh();

    PathFinder* finder_;
    NavMeshCutSettings settings_;
    Vec3 position_;
    Quat rotation_;
    bool enabled_;
    std::optional<Detail::CutVolume> applied_;
    Vec3 appliedPosition_;
    Quat appliedRotation_;
};

}  // namespace Kestrel::Nav
