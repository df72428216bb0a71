/*
 * Reads and moves the world camera through whichever virtual camera the brain shows, while culling
 * and antialiasing go to the engine camera itself. Initialize picks up the current virtual camera
 * and subscribes to the brain and the fidelity service; each later activation refreshes the
 * reference the pose methods read. Without a virtual camera the pose getters return fixed values,
 * SetValues stores its input, and calls that go through RequireCamera throw. Dispose ends both
 * subscriptions.
 */
#include "camera/GameCameraAdapter.h"

#include <fmt/format.h>

#include "camera/GraphicsFidelitySettings.h"
#include "camera/IGraphicsFidelity.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace Kestrel {

using Engine::Vector2;
using Engine::Vector3;

// The camera must not be null, because it is dereferenced for the base class. The brain is kept as
// a Ref taken from the raw pointer, so this object does not share its ownership as it does for the
// settings and the fidelity service.
GameCameraAdapter::GameCameraAdapter(std::shared_ptr<Engine::Camera> camera,
                                     std::shared_ptr<VCam::CameraBrain> cameraBrain,
                                     std::shared_ptr<GraphicsFidelitySettings> graphicsFidelitySettings,
                                     std::shared_ptr<IGraphicsFidelity> graphicsFidelity)
    : BaseCameraAdapter(*camera),
      cameraBrain(cameraBrain.get()),
      graphicsFidelitySettings(std::move(graphicsFidelitySettings)),
      graphicsFidelity(std::move(graphicsFidelity)) {}

// Both handlers capture this, so they have to be removed before the object goes, even when nobody
// called Dispose.
GameCameraAdapter::~GameCameraAdapter() {
    Dispose();
}

VCam::VirtualCamera& GameCameraAdapter::RequireCamera(const char* operation) const {
    VCam::VirtualCamera* current = currentVirtualCamera.Get();
    if (current == nullptr) {
        throw InvalidOperationException(fmt::format("{}: the world camera has no current virtual camera", operation));
    }
    return *current;
}

Vector3 GameCameraAdapter::Position() const {
    const VCam::VirtualCamera* current = currentVirtualCamera.Get();
    return current != nullptr ? current->GetTransform().Position() : Vector3{};
}

Vector3 GameCameraAdapter::Forward() const {
    const VCam::VirtualCamera* current = currentVirtualCamera.Get();
    return current != nullptr ? current->Forward() : Vector3{0, 0, 1};
}

Vector3 GameCameraAdapter::Up() const {
    const VCam::VirtualCamera* current = currentVirtualCamera.Get();
    return current != nullptr ? current->Up() : Vector3{0, 1, 0};
}

// Changes nothing and only logs a warning: as the message says, switching this camera breaks the
// drawing done by the Overlay camera.
void GameCameraAdapter::SetEnabled(bool isEnabled) {
    Engine::Debug::LogWarning(fmt::format(
        "SetEnabled({}): нельзя переключать камеру, так как это ломает отрисовку Overlay камерой",
        isEnabled ? "True" : "False"));
}

void GameCameraAdapter::SetFieldOfView(float fieldOfView) {
    RequireCamera("SetFieldOfView").GetLens().fieldOfView = fieldOfView;
}

// The rotation comes as Euler angles and is turned into a quaternion here. Throws when no virtual
// camera is current.
void GameCameraAdapter::SetPositionAndRotation(Vector3 position, Vector3 rotation) {
    RequireCamera("SetPositionAndRotation")
        .GetTransform()
        .SetPositionAndRotation(position, Engine::Quaternion::Euler(rotation));
}

// Works on the engine camera, so it needs no virtual camera. Without the additional camera data
// component the call does nothing.
void GameCameraAdapter::SwitchFiltration(bool isEnabled) {
    auto* data = Cam().GetGameObject().GetComponent<Engine::UniversalAdditionalCameraData>();
    if (data == nullptr) {
        return;
    }
    data->SetAntialiasing(isEnabled ? Engine::AntialiasingMode::SubpixelMorphologicalAntiAliasing
                                    : Engine::AntialiasingMode::None);
}

// Does not throw without a virtual camera: the values are stored, a later call replacing an
// earlier one, until UpdateVirtualCamera can apply them.
void GameCameraAdapter::SetValues(const CameraValues& values) {
    if (currentVirtualCamera.Get() == nullptr) {
        cachedValues = values;
        return;
    }
    SetFieldOfView(values.fieldOfView);
    SetPositionAndRotation(values.position, values.rotation);
}

Vector3 GameCameraAdapter::TransformDirection(Vector3 direction) const {
    return RequireCamera("TransformDirection").TransformDirection(direction);
}

// Keeps the present rotation and forces only the position.
void GameCameraAdapter::ForceCameraPosition(Vector3 position) {
    VCam::VirtualCamera& current = RequireCamera("ForceCameraPosition");
    current.ForceCameraPosition(position, current.GetTransform().Rotation());
}

bool GameCameraAdapter::IsWorldPointOnScreenBounds(Vector3 worldPosition, float screenOffset) const {
    const Vector3 screen = WorldToScreenPoint(worldPosition);
    return IsScreenPointOnScreenBounds(Vector2{screen.x, screen.y}, screenOffset);
}

// True inside the screen rectangle grown by the offset on every side, edges excluded. With a width
// of 1920 and an offset of 10, x must lie strictly between -10 and 1930; a negative offset shrinks
// the area.
bool GameCameraAdapter::IsScreenPointOnScreenBounds(Vector2 p, float screenOffset) const {
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    return -screenOffset < p.x && p.x < width + screenOffset && -screenOffset < p.y && p.y < height + screenOffset;
}

void GameCameraAdapter::Initialize() {
    VCam::CameraBrain& brain = *cameraBrain;
    currentVirtualCamera = brain.ActiveVirtualCamera();
    brainSubscription_ = brain.CameraActivatedEvent().Add(
        [this](VCam::VirtualCamera* incoming, VCam::VirtualCamera* outgoing) { UpdateVirtualCamera(incoming, outgoing); });
    fidelitySubscription_ =
        graphicsFidelity->OnFidelityChanged().Add([this](bool isLow) { OnFidelityChanged(isLow); });
    // Applies the mode already in force, so the culling mask is right without waiting for the next
    // change.
    OnFidelityChanged(graphicsFidelity->IsLowFidelityMode());
}

// May run more than once, by an explicit call and again from the destructor: each handle is
// cleared after its removal, so a second run finds nothing to do.
void GameCameraAdapter::Dispose() {
    if (brainSubscription_) {
        // The brain may already be destroyed, in which case there is no event left to leave.
        if (VCam::CameraBrain* brain = cameraBrain.Get()) {
            brain->CameraActivatedEvent().Remove(brainSubscription_);
        }
        brainSubscription_ = {};
    }
    if (fidelitySubscription_) {
        graphicsFidelity->OnFidelityChanged().Remove(fidelitySubscription_);
        fidelitySubscription_ = {};
    }
}

void GameCameraAdapter::LateTick() {
    if (currentVirtualCamera.Get() != nullptr) {
        onTransformUpdated_.Raise();
    }
}

void GameCameraAdapter::UpdateVirtualCamera(VCam::VirtualCamera*, VCam::VirtualCamera*) {
    // Asks the brain again instead of using the handler's arguments, just as Initialize does.
    currentVirtualCamera = cameraBrain->ActiveVirtualCamera();
    if (cachedValues && currentVirtualCamera.Get() != nullptr) {
        // Copied and cleared first, so stored values are applied once. This happens before the
        // event below, so its listeners already see the new pose.
        const CameraValues values = *cachedValues;
        cachedValues.reset();
        SetValues(values);
    }
    onCameraSet_.Raise();
}

// Only the bits of the high fidelity layers change. With a mask of 0111 and layers 0100, low
// fidelity gives 0011 and high fidelity gives 0111 again.
void GameCameraAdapter::OnFidelityChanged(bool isLowFidelityMode) {
    Engine::Camera& c = Cam();
    const std::int32_t layers = graphicsFidelitySettings->HighFidelityLayers();
    c.SetCullingMask(isLowFidelityMode ? (c.CullingMask() & ~layers) : (c.CullingMask() | layers));
}

}  // namespace Kestrel
