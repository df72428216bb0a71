/*
 * Answers camera queries by forwarding them to one engine camera, which is looked up again through
 * Cam() on every call. Once that camera is destroyed, each query here throws instead of returning
 * stale data. World points reach a UI rectangle in two steps: first to screen pixels, then to the
 * rectangle's local space. The visibility test builds its own frustum from the camera's matrices.
 */
#include "camera/BaseCameraAdapter.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Kestrel {

using Engine::Vector2;
using Engine::Vector3;

BaseCameraAdapter::BaseCameraAdapter(Engine::Camera& camera) : camera(&camera) {}

// Callers use the reference within a single call and don't store it, because the camera can be
// destroyed between calls.
Engine::Camera& BaseCameraAdapter::Cam() const {
    Engine::Camera* c = camera.Get();
    if (c == nullptr) {
        throw InvalidOperationException("The camera of the adapter has been destroyed");
    }
    return *c;
}

float BaseCameraAdapter::PixelWidth() const {
    return static_cast<float>(Cam().PixelWidth());
}
float BaseCameraAdapter::PixelHeight() const {
    return static_cast<float>(Cam().PixelHeight());
}
Vector3 BaseCameraAdapter::Velocity() const {
    return Cam().Velocity();
}
std::int32_t BaseCameraAdapter::CullingMask() const {
    return Cam().CullingMask();
}
Vector3 BaseCameraAdapter::Position() const {
    return Cam().GetTransform().Position();
}
Vector3 BaseCameraAdapter::ViewportToWorldPoint(Vector3 position) const {
    return Cam().ViewportToWorldPoint(position);
}
Vector3 BaseCameraAdapter::WorldToScreenPoint(Vector3 position) const {
    return Cam().WorldToScreenPoint(position);
}
Vector3 BaseCameraAdapter::WorldToViewportPoint(Vector3 position) const {
    return Cam().WorldToViewportPoint(position);
}
Vector3 BaseCameraAdapter::ScreenToWorldPoint(Vector3 position) const {
    return Cam().ScreenToWorldPoint(position);
}
Engine::Ray BaseCameraAdapter::ScreenPointToRay(Vector3 position) const {
    return Cam().ScreenPointToRay(position);
}

// Both steps are virtual calls, so a subclass that overrides WorldToScreenPoint or
// ScreenToLocalInRectangle changes this result too.
Vector2 BaseCameraAdapter::WorldToLocalInRectangle(const Engine::RectTransform& rectangle, Vector3 position) const {
    return ScreenToLocalInRectangle(rectangle, WorldToScreenPoint(position));
}

bool BaseCameraAdapter::RectangleContainsScreenPoint(const Engine::RectTransform& rectangle,
                                                     Vector2 screenPoint) const {
    return Engine::RectTransformUtility::RectangleContainsScreenPoint(rectangle, screenPoint, &Cam());
}

Vector2 BaseCameraAdapter::ScreenToLocalInRectangle(const Engine::RectTransform& rectangle, Vector3 position) const {
    Vector2 local;
    // Only x and y take part in the conversion; z appears just in the error text.
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectangle, Vector2{position.x, position.y},
                                                                          &Cam(), local)) {
        Engine::Debug::LogError(fmt::format("ScreenPoint ({:.2f}, {:.2f}, {:.2f}) не в пределах rectTransform {}",
                                            position.x, position.y, position.z, rectangle.GetGameObject().Name()));
        // A zero vector can also be a valid local point, so the return value alone doesn't tell a
        // caller that the conversion failed.
        return Vector2{};
    }
    return local;
}

bool BaseCameraAdapter::IsBoundsVisible(const Engine::Bounds& bounds, Vector3 modifier) const {
    const Engine::Camera& c = Cam();
    // The product applies right to left: world to camera space, then the scale, then the
    // projection. With modifier (2, 1, 1) a point at camera-space x = 3 is tested as if at x = 6,
    // so a view reaching 10 units sideways at that depth accepts only 5. Under a perspective
    // projection, equal factors on all three axes cancel out at the side planes and move only the
    // near and far ones.
    const Engine::Matrix4x4 viewProjection =
        c.ProjectionMatrix() * Engine::Matrix4x4::Scale(modifier) * c.WorldToCameraMatrix();
    const auto planes = Engine::GeometryUtility::CalculateFrustumPlanes(viewProjection);
    return Engine::GeometryUtility::TestPlanesAABB(planes, bounds);
}

}  // namespace Kestrel
