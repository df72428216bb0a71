#pragma once

#include <cstdint>

#include "platform/base/Event.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
class RectTransform;
}

namespace Kestrel {

class CameraValues;

// What every camera adapter tells of its engine camera.
class IBaseCamera {
public:
    virtual ~IBaseCamera() = default;
    virtual float PixelWidth() const = 0;
    virtual float PixelHeight() const = 0;
    virtual Engine::Vector3 Position() const = 0;
    virtual Engine::Vector3 Velocity() const = 0;
    virtual std::int32_t CullingMask() const = 0;
};

// The world camera, as gameplay sees it: the pose of the virtual camera it shows.
class IWorldCamera : public virtual IBaseCamera {
public:
    virtual Engine::Vector3 Forward() const = 0;
    virtual Engine::Vector3 Up() const = 0;
};

// World, screen and viewport conversions through the world camera. Screen points are pixels from
// the bottom left; a 3D screen point carries the distance in front of the camera in z.
class ICameraUtility {
public:
    virtual ~ICameraUtility() = default;
    virtual Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 position) const = 0;
    virtual Engine::Vector3 WorldToScreenPoint(Engine::Vector3 position) const = 0;
    virtual Engine::Vector3 WorldToViewportPoint(Engine::Vector3 position) const = 0;
    virtual Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 position) const = 0;
    virtual Engine::Ray ScreenPointToRay(Engine::Vector3 position) const = 0;
    // Whether the box touches the view; `modifier` scales camera space before the projection
    // (above 1 shrinks the tested area, below 1 widens it).
    virtual bool IsBoundsVisible(const Engine::Bounds& bounds, Engine::Vector3 modifier) const = 0;
    virtual bool IsWorldPointOnScreenBounds(Engine::Vector3 worldPosition, float screenOffset) const = 0;
    // Strictly inside the screen widened by `screenOffset` on every side.
    virtual bool IsScreenPointOnScreenBounds(Engine::Vector2 screenPosition, float screenOffset) const = 0;
};

// Screen and world points into UI rectangles, through the UI camera.
class ICameraRectTransformUtility {
public:
    virtual ~ICameraRectTransformUtility() = default;
    // Where a world object shows on the rectangle (seen through the world camera).
    virtual Engine::Vector2 MainWorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                        Engine::Vector3 position) const = 0;
    virtual Engine::Vector2 WorldToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                    Engine::Vector3 position) const = 0;
    virtual Engine::Vector2 ScreenToLocalInRectangle(const Engine::RectTransform& rectangle,
                                                     Engine::Vector3 position) const = 0;
    virtual bool RectangleContainsScreenPoint(const Engine::RectTransform& rectangle,
                                              Engine::Vector2 screenPoint) const = 0;
};

// Steering the world camera's current virtual camera.
class IWorldCameraController {
public:
    virtual ~IWorldCameraController() = default;
    virtual void SetEnabled(bool isEnabled) = 0;
    virtual void SetFieldOfView(float fieldOfView) = 0;
    virtual void SetPositionAndRotation(Engine::Vector3 position, Engine::Vector3 rotation) = 0;
    virtual void SwitchFiltration(bool isEnabled) = 0;
    virtual void SetValues(const CameraValues& values) = 0;
    virtual Engine::Vector3 TransformDirection(Engine::Vector3 direction) const = 0;
    virtual void ForceCameraPosition(Engine::Vector3 position) = 0;
};

class IWorldCameraEvents {
public:
    virtual ~IWorldCameraEvents() = default;
    // Once a frame after the camera has been placed, while a virtual camera is current.
    virtual Event<>& OnTransformUpdated() = 0;
    // Another virtual camera became current.
    virtual Event<>& OnCameraSet() = 0;
};

}  // namespace Kestrel
