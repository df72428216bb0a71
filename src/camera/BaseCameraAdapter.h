/*
 * Declares the shared base that adapters build on, holding the one camera reference that all its
 * operations go through. The queries of IBaseCamera are implemented here, while the conversions
 * are new virtual methods that subclasses may replace.
 */
#pragma once

#include "camera/CameraInterfaces.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Camera;
}

namespace Kestrel {

// The common operations of an adapter, all on its own engine camera.
class BaseCameraAdapter : public virtual IBaseCamera {
public:
    explicit BaseCameraAdapter(Engine::Camera& camera);

    // IBaseCamera is a virtual base, so a subclass that also implements IWorldCamera has a single
    // IBaseCamera, and these overrides serve it.
    float PixelWidth() const override;
    float PixelHeight() const override;
    Engine::Vector3 Velocity() const override;
    std::int32_t CullingMask() const override;
    Engine::Vector3 Position() const override;
    // The methods from here on don't override ICameraUtility or ICameraRectTransformUtility, which
    // this class doesn't inherit. A subclass implementing those interfaces must define the
    // matching methods itself, even if they only call these.
    virtual Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 position) const;
    virtual Engine::Vector3 WorldToScreenPoint(Engine::Vector3 position) const;
    virtual Engine::Vector3 WorldToViewportPoint(Engine::Vector3 position) const;
    virtual Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 position) const;
    virtual Engine::Ray ScreenPointToRay(Engine::Vector3 position) const;
    virtual Engine::Vector2 WorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                    Engine::Vector3 position) const;
    virtual bool RectangleContainsScreenPoint(const Engine::RectTransform& rectangle,
                                              Engine::Vector2 screenPoint) const;
    // Zero, with an error logged, when the screen ray misses the rectangle's plane.
    virtual Engine::Vector2 ScreenToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                     Engine::Vector3 position) const;
    virtual bool IsBoundsVisible(const Engine::Bounds& bounds, Engine::Vector3 modifier) const;

protected:
    Engine::Camera& Cam() const;

    // Becomes null when the camera is destroyed, so read it through Cam(), which checks.
    Engine::Ref<Engine::Camera> camera;
};

}  // namespace Kestrel
