#pragma once

namespace Cobbleton::Camera {

// The game camera. Only what the analytics sender reads.
class IGameCameraController {
public:
    virtual ~IGameCameraController() = default;
    // True while the camera is in its zoomed-out mode.
    virtual bool IsZoomOut() const = 0;
};

}  // namespace Cobbleton::Camera
