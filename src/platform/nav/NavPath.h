#pragma once

#include <cstdint>
#include <vector>

#include "platform/nav/NavMath.h"

namespace Kestrel::Nav {

enum class PathState : std::uint8_t {
    Pending,   // queued or being searched
    Complete,  // reaches the walkable point nearest to the requested end
    Partial,   // the end cannot be reached; ends at the reachable point nearest to it
    Error,     // no walkable mesh near the start or the end, or the request was cancelled
};

// One path request and, once done, its result. Points run from the start (snapped onto the
// mesh) to the end (snapped onto the mesh), straightened through the corridor of polygons.
class NavPath {
public:
    NavPath(Vec3 requestedStart, Vec3 requestedEnd)
        : requestedStart_(requestedStart), requestedEnd_(requestedEnd) {}

    PathState State() const { return state_; }
    bool IsDone() const { return state_ != PathState::Pending; }
    const std::vector<Vec3>& VectorPath() const { return points_; }
    // Sum of the lengths of the segments between the points.
    float GetTotalLength() const { return length_; }
    Vec3 RequestedStart() const { return requestedStart_; }
    Vec3 RequestedEnd() const { return requestedEnd_; }

private:
    friend class PathFinder;
    friend class PathFollower;
    friend class PathSeeker;

    Vec3 requestedStart_;
    Vec3 requestedEnd_;
    PathState state_ = PathState::Pending;
    std::vector<Vec3> points_;
    std::vector<std::uint32_t> polygons_;
    float length_ = 0;
    bool cancelled_ = false;
};

}  // namespace Kestrel::Nav
