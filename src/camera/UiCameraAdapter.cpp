/*
 * Binds canvases to the UI camera and places main-world points in UI rectangles, going through
 * screen space: the world camera's utility projects the point, then the base adapter converts it
 * for the UI camera.
 */
#include "camera/UiCameraAdapter.h"

#include "platform/base/Exceptions.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace Kestrel {

// The reference is dereferenced while the base is built, so it must already point to a camera.
UiCameraAdapter::UiCameraAdapter(Engine::Ref<Engine::Camera> camera, std::shared_ptr<ICameraUtility> cameraUtility)
    : BaseCameraAdapter(*camera), cameraUtility(std::move(cameraUtility)) {}

UiCameraAdapter::UiCameraAdapter(Engine::Camera& camera) : BaseCameraAdapter(camera) {}

void UiCameraAdapter::Bind(Engine::Canvas& canvas) {
    // The canvas's world camera is both its event camera and its render camera.
    canvas.SetWorldCamera(camera.Get());
}

Engine::Vector2 UiCameraAdapter::MainWorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                             Engine::Vector3 position) const {
    if (!cameraUtility) {
        throw InvalidOperationException("MainWorldToLocalInRectangle: the UI camera has no world camera");
    }
    return ScreenToLocalInRectangle(rectangle, cameraUtility->WorldToScreenPoint(position));
}

}  // namespace Kestrel
