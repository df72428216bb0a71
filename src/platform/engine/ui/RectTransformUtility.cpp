/*
 * Carries screen points into the space of a UI rectangle. The tests build on one another: a screen
 * point becomes a ray, the ray is met with the rectangle's plane, the hit is taken into local
 * space, and there it is compared with the rectangle's edges. A miss at the plane returns false
 * through the whole chain.
 */
#include "platform/engine/ui/RectTransformUtility.h"

#include "platform/engine/camera/Camera.h"
#include "platform/engine/math/Plane.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera != nullptr) {
        return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    }
    return Ray({screenPoint.x, screenPoint.y, -100}, Vector3::Forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) {
        return {worldPoint.x, worldPoint.y};
    }
    // The camera's z is dropped, so callers get no depth with the point.
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = {};
    const auto& transform = rect.GetTransform();
    // The plane passes through the pivot and has no bounds, so a hit outside the rectangle still
    // succeeds; a drag can therefore go on past its edges.
    const Plane plane(transform.Rotation() * Vector3::Back(), transform.Position());
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    float distance = 0;
    if (!plane.Raycast(ray, distance)) {
        return false;
    }
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = {};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    const Rect r = rect.GetRect();
    // Local space already undoes the rectangle's rotation and scale, so a plain comparison is
    // enough. The edges count as inside, so two rectangles that share an edge both contain a point
    // on it.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace Kestrel::Engine
