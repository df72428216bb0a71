#pragma once

namespace Cobbleton::Camera {

// The game camera (least form: what the stage switch uses).
class IGameCameraController {
public:
    virtual ~IGameCameraController() = default;
    // Whether the camera follows its target.
    virtual void ToggleTrack(bool isTracking) = 0;
};

}  // namespace Cobbleton::Camera
