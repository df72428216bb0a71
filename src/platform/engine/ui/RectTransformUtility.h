#pragma once

#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

class Camera;
class RectTransform;

// Screen points and UI rectangles. Without a camera (overlay canvases) screen pixels are world units.
struct RectTransformUtility {
    // The ray the screen point casts: the camera's, or straight into the screen from 100 in front.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    // Where the screen point's ray meets the rectangle's plane, in the rectangle's own space; false
    // (and zero) when it does not meet it in front.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
};

}  // namespace Kestrel::Engine
