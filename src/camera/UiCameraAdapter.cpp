#include "camera/UiCameraAdapter.h"

#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace Kestrel {

UiCameraAdapter::UiCameraAdapter(Engine::Camera& camera) : camera(&camera) {}

void UiCameraAdapter::Bind(Engine::Canvas& canvas) {
    // The canvas's world camera is both its event camera and its render camera.
    canvas.SetWorldCamera(camera.Get());
}

}  // namespace Kestrel
