#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/vcam/StandIns.h"

namespace Kestrel::VCam {

// What a virtual camera asks of the engine camera.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
};

struct Lens {
    float fieldOfView = 60;  // vertical, degrees
};

// A body that keeps the follow target at a place on the screen, `cameraDistance` in front of the
// camera, without turning the camera. Screen x runs 0..1 from the left, screen y 0..1 from the top;
// (0.5, 0.5) is the centre.
struct FramingTransposer {
    float screenX = 0.5f;
    float screenY = 0.5f;
    float cameraDistance = 10;
};

// A virtual camera: a pose and a lens that a brain shows when the camera is live. The enabled
// camera of the highest priority is live; among equal priorities the one enabled last. Without a
// follow target (or without a body) the camera stays where its transform is.
class VirtualCamera {
public:
    explicit VirtualCamera(std::string name = {}, int priority = 10);
    ~VirtualCamera();
    VirtualCamera(const VirtualCamera&) = delete;
    VirtualCamera& operator=(const VirtualCamera&) = delete;

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Transform>& GetTransform() const { return transform_; }

    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    bool IsEnabled() const { return enabled_; }
    // Enabling makes the camera the newest among those of its priority.
    void SetEnabled(bool enabled);

    Lens& GetLens() { return lens_; }
    const Lens& GetLens() const { return lens_; }

    void SetFollow(std::shared_ptr<Transform> target) { follow_ = std::move(target); }
    std::shared_ptr<Transform> Follow() const { return follow_.lock(); }
    void SetBody(std::optional<FramingTransposer> body) { body_ = body; }
    FramingTransposer* Body() { return body_ ? &*body_ : nullptr; }

    // Puts the camera at once at that pose, with nothing easing the way there.
    void ForceCameraPosition(Vector3 position, Quaternion rotation);

    // Live: shown by a brain, alone or as one side of its blend.
    bool IsLive() const;

    Vector3 Forward() const { return transform_->Forward(); }
    Vector3 Up() const { return transform_->Up(); }
    Vector3 TransformDirection(Vector3 direction) const { return transform_->TransformDirection(direction); }

    // Brain side: places the camera from its follow target and returns what it shows.
    CameraState UpdateState(float aspect);
    CameraState State() const;
    std::uint64_t ActivationStamp() const { return activationStamp_; }

private:
    std::string name_;
    std::shared_ptr<Transform> transform_ = std::make_shared<Transform>();
    std::weak_ptr<Transform> follow_;
    std::optional<FramingTransposer> body_;
    Lens lens_;
    int priority_;
    bool enabled_ = true;
    std::uint64_t activationStamp_ = 0;
};

}  // namespace Kestrel::VCam
