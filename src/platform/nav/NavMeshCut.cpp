/*
 * Turns a pose and shape settings into a world-space volume to cut from the mesh, and tells the
 * path finder when that volume appears, moves or goes. Refresh replaces applied_, the volume last
 * handed over, and passes old and new to CutChanged. Once the finder is gone finder_ is null, and
 * changes are merely recorded.
 */
#include "platform/nav/NavMeshCut.h"

#include <cmath>
#include <numbers>

#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav {

NavMeshCut::NavMeshCut(PathFinder& finder, NavMeshCutSettings settings, Vec3 position, Quat rotation)
    : finder_(&finder),
      settings_(settings),
      position_(position),
      rotation_(rotation),
      enabled_(settings.enabled) {
    // Listed before Refresh, because CutChanged collects the active cuts from this list and would
    // miss this one.
    finder.cuts_.push_back(this);
    if (enabled_) {
        Refresh();
    }
}

NavMeshCut::~NavMeshCut() {
    if (finder_ == nullptr) {
        return;
    }
    const auto before = applied_;
    // CutChanged must find neither the volume nor the list entry, or the rebuilt tiles would keep
    // the hole.
    applied_.reset();
    PathFinder::Unlist(finder_->cuts_, this);
    if (before) {
        finder_->CutChanged(&*before, nullptr);
    }
}

void NavMeshCut::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Refresh();
}

void NavMeshCut::SetPose(Vec3 position, Quat rotation) {
    position_ = position;
    rotation_ = rotation;
    // Measured from the pose last cut, not the last one set, so small moves add up: with a
    // distance of 0.4, steps of 0.15 recut on the third, at 0.45.
    if (enabled_ && applied_ &&
        (Distance(position, appliedPosition_) > settings_.updateDistance ||
         Angle(rotation, appliedRotation_) > settings_.updateRotationDistance)) {
        Refresh();
    }
}

void NavMeshCut::Refresh() {
    if (finder_ == nullptr) {
        return;
    }
    const auto before = applied_;
    if (enabled_) {
        applied_ = Volume();
        appliedPosition_ = position_;
        appliedRotation_ = rotation_;
    } else {
        applied_.reset();
    }
    finder_->CutChanged(before ? &*before : nullptr, applied_ ? &*applied_ : nullptr);
}

Detail::CutVolume NavMeshCut::Volume() const {
    const float widen = finder_->Settings().agentRadius;
    // One cell of slack up and down, so that a surface lying exactly at the cut's bottom or top
    // is cut whichever way its height rounds.
    const float slack = finder_->Settings().cellHeight;
    const Vec3 center = position_ + rotation_.Rotate(settings_.center);
    Detail::CutVolume volume;
    if (settings_.shape == NavMeshCutShape::Cylinder) {
        volume.cylinder = true;
        volume.radius = settings_.radius + widen;
        volume.height = settings_.height + 2 * slack;
        // A cylinder is placed by its base: centre height 5, height 1 and slack 0.1 give a base at
        // 4.4 and a top at 5.6.
        volume.center = {center.x, center.y - settings_.height * 0.5f - slack, center.z};
        volume.boundsMin = {center.x - volume.radius, volume.center.y, center.z - volume.radius};
        volume.boundsMax = {center.x + volume.radius, volume.center.y + volume.height,
                            center.z + volume.radius};
        return volume;
    }
    volume.center = center;
    volume.halfExtents = {settings_.size.x * 0.5f + widen, settings_.size.y * 0.5f + slack,
                          settings_.size.z * 0.5f + widen};
    volume.yawRadians = rotation_.Yaw() * std::numbers::pi_v<float> / 180.0f;
    // The absolute sine and cosine give the upright box around the turned one: half extents 2 by 1
    // at 90 degrees become 1 by 2.
    const float c = std::abs(std::cos(volume.yawRadians));
    const float s = std::abs(std::sin(volume.yawRadians));
    const Vec3 extent{c * volume.halfExtents.x + s * volume.halfExtents.z, volume.halfExtents.y,
                      s * volume.halfExtents.x + c * volume.halfExtents.z};
    volume.boundsMin = center - extent;
    volume.boundsMax = center + extent;
    return volume;
}

}  // namespace Kestrel::Nav
