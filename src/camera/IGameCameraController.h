#pragma once

namespace Cobbleton::Camera {

// The game camera (least form: what the stage switch and the analytics sender use).
class IGameCameraController {
public:
    virtual ~IGameCameraController() = default;
    // Whether the camera follows its target.
    virtual void ToggleTrack(bool isTracking) = 0;
    // True while the camera is in its zoomed-out mode.
    virtual bool IsZoomOut() const = 0;
};

}  // namespace Cobbleton::Camera
