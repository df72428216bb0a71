#pragma once

#include "camera/IUiCamera.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Camera;
}

namespace Kestrel {

// The UI camera behind IUiCamera.
class UiCameraAdapter final : public IUiCamera {
public:
    explicit UiCameraAdapter(Engine::Camera& camera);

    void Bind(Engine::Canvas& canvas) override;

private:
    Engine::Ref<Engine::Camera> camera;
};

}  // namespace Kestrel
