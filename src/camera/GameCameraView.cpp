/*
 * Switches a stage between two virtual cameras and moves the tracker through its position
 * constraint. Construct supplies the brain and the controller, then Awake selects the default
 * camera and registers the view, after which the controller drives it. Changing the target or the
 * zoom raises the camera-set event. Missing scene references are tolerated: getters fall back to
 * fixed values and setters do nothing.
 */
#include "camera/GameCameraView.h"

#include "camera/IGameCameraController.h"
#include "platform/engine/objects/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/PositionConstraint.h"
#include "platform/vcam/VirtualCamera.h"

namespace Cobbleton::Camera {

using Kestrel::Engine::Vector3;
using Kestrel::VCam::VirtualCamera;

void GameCameraView::DeclareFields(Kestrel::Engine::FieldList<GameCameraView>& fields) {
    fields.Add("defaultCamera", &GameCameraView::defaultCamera)
        .Add("zoomOutCamera", &GameCameraView::zoomOutCamera)
        .Add("trackTarget", &GameCameraView::trackTarget);
}

// Has to come before Awake, which skips the registration when there is no controller. The brain is
// not owned, the controller is shared.
void GameCameraView::Construct(std::shared_ptr<Kestrel::VCam::CameraBrain> brain_,
                               std::shared_ptr<IGameCameraController> controller_) {
    brain = brain_.get();
    controller = std::move(controller_);
}

void GameCameraView::Awake() {
    // Set before registering, so the controller receives a view that already has its camera.
    currentCamera = defaultCamera;
    if (controller) {
        controller->SetView(*this);
    }
}

// Falls back to the default camera before Awake has run or once the selected camera is destroyed;
// null if that is missing too.
VirtualCamera* GameCameraView::Camera() const {
    if (VirtualCamera* current = currentCamera.Get()) {
        return current;
    }
    return defaultCamera.Get();
}

Vector3 GameCameraView::Position() const {
    const VirtualCamera* camera = Camera();
    return camera != nullptr ? camera->GetTransform().Position() : Vector3{};
}

Vector3 GameCameraView::Forward() const {
    const VirtualCamera* camera = Camera();
    return camera != nullptr ? camera->Forward() : Vector3{0, 0, 1};
}

Vector3 GameCameraView::Up() const {
    const VirtualCamera* camera = Camera();
    return camera != nullptr ? camera->Up() : Vector3{0, 1, 0};
}

Vector3 GameCameraView::TargetPosition() const {
    const auto* constraint = trackTarget.Get();
    return constraint != nullptr ? constraint->GetTransform().Position() : Vector3{};
}

void GameCameraView::SetTargetPosition(Vector3 position) {
    if (auto* constraint = trackTarget.Get()) {
        constraint->GetTransform().SetPosition(position);
    }
}

// Replaces the source added by the previous call, so targets do not pile up, and turns the
// constraint on even if ToggleTrack had switched it off.
void GameCameraView::SetCameraTarget(Kestrel::Engine::Transform& target) {
    auto* constraint = trackTarget.Get();
    if (constraint == nullptr) {
        return;
    }
    // The index starts at -1, so the first call removes nothing; the upper bound guards against a
    // source list that has since shrunk.
    if (targetIndex >= 0 && targetIndex < constraint->SourceCount()) {
        constraint->RemoveSource(targetIndex);
    }
    targetIndex = constraint->AddSource(Kestrel::VCam::ConstraintSource{&target, 1});
    constraint->SetConstraintActive(true);
    onCameraSet_.Raise();
}

void GameCameraView::ToggleTrack(bool value) {
    if (auto* constraint = trackTarget.Get()) {
        constraint->SetConstraintActive(value);
    }
}

void GameCameraView::ToggleZoom(bool shouldZoomOut) {
    VirtualCamera* normal = defaultCamera.Get();
    VirtualCamera* far = zoomOutCamera.Get();
    const bool defaultLive = normal != nullptr && normal->IsLive();
    const bool zoomLive = far != nullptr && far->IsLive();
    // Leaves everything as it is, and raises no event, while neither of the two cameras is live.
    if (!defaultLive && !zoomLive) {
        return;
    }
    if (normal != nullptr) {
        normal->SetEnabled(!shouldZoomOut);
    }
    if (far != nullptr) {
        far->SetEnabled(shouldZoomOut);
    }
    // Updated before the event, so listeners that ask for the pose get the new camera's.
    currentCamera = shouldZoomOut ? zoomOutCamera : defaultCamera;
    onCameraSet_.Raise();
}

// 0 means the default camera, 1 fully zoomed out, and values between follow the brain's active
// blend.
float GameCameraView::GetZoomOutPercent() const {
    const Kestrel::VCam::CameraBrain* b = brain.Get();
    const auto blend = b != nullptr ? b->ActiveBlend() : std::nullopt;
    if (!blend) {
        return currentCamera.Get() == defaultCamera.Get() ? 0.0f : 1.0f;
    }
    const float defaultTime = b->DefaultBlend().time;
    // Without a positive default time there is nothing to divide by, so the incoming camera alone
    // decides.
    if (defaultTime <= 0) {
        return blend->incoming == zoomOutCamera.Get() ? 1.0f : 0.0f;
    }
    // A blend shorter than the default counts as partly done. With a default of 2, a duration of
    // 0.5 and 0 elapsed, x is 0.75; with a duration of 2 and 0.5 elapsed, it is 0.25. Blending to
    // another camera mirrors the value, 0.25 becoming 0.75.
    const float x = (defaultTime - blend->duration + blend->timeInBlend) / defaultTime;
    return blend->incoming == zoomOutCamera.Get() ? x : 1 - x;
}

}  // namespace Cobbleton::Camera
