/*
 * Puts one UI camera behind two interfaces, one that binds canvases and one that converts points
 * into rectangle coordinates. Conversions that need only this camera go straight to
 * BaseCameraAdapter, while the one from the main world also needs the utility of a second camera.
 */
#pragma once

#include <memory>

#include "camera/BaseCameraAdapter.h"
#include "camera/IUiCamera.h"
#include "platform/di/Inject.h"

namespace Kestrel {

// The UI camera behind IUiCamera and ICameraRectTransformUtility.
class UiCameraAdapter final : public BaseCameraAdapter, public IUiCamera, public ICameraRectTransformUtility {
public:
    using Dependencies = Di::Inject<Engine::Ref<Engine::Camera>, std::shared_ptr<ICameraUtility>>;

    UiCameraAdapter(Engine::Ref<Engine::Camera> camera, std::shared_ptr<ICameraUtility> cameraUtility);
    // Without the world camera: MainWorldToLocalInRectangle fails with an invalid operation.
    explicit UiCameraAdapter(Engine::Camera& camera);

    void Bind(Engine::Canvas& canvas) override;
    Engine::Vector2 MainWorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                Engine::Vector3 position) const override;

    // This and the next two overrides must keep the BaseCameraAdapter qualifier: without it each
    // would call itself without end.
    Engine::Vector2 WorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                            Engine::Vector3 position) const override {
        return BaseCameraAdapter::WorldToLocalInRectangle(rectangle, position);
    }
    Engine::Vector2 ScreenToLocalInRectangle(const Engine::RectTransform& rectangle,
                                             Engine::Vector3 position) const override {
        return BaseCameraAdapter::ScreenToLocalInRectangle(rectangle, position);
    }
    bool RectangleContainsScreenPoint(const Engine::RectTransform& rectangle,
                                      Engine::Vector2 screenPoint) const override {
        return BaseCameraAdapter::RectangleContainsScreenPoint(rectangle, screenPoint);
    }

private:
    // Null when the adapter was built from a camera alone, so it must be checked before use.
    std::shared_ptr<ICameraUtility> cameraUtility;
};

}  // namespace Kestrel
