/*
 * Places root canvases to fit the screen or a camera's view, and answers questions that depend on
 * the parent chain. A canvas joins the UI system while enabled, and nested canvases take their
 * event camera, and unless overridden their sorting order, from the outermost enabled canvas.
 * CanvasGroup combines its flags and alpha by walking from an object up through its parents.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {

void Canvas::DeclareFields(FieldList<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::renderMode_)
        .Add("worldCamera", &Canvas::worldCamera_)
        .Add("planeDistance", &Canvas::planeDistance_)
        .Add("sortingOrder", &Canvas::sortingOrder_)
        .Add("overrideSorting", &Canvas::overrideSorting_)
        .Add("sortingLayerName", &Canvas::sortingLayerName_)
        .Add("scaleFactor", &Canvas::scaleFactor_);
}

Canvas::Canvas() {
    DropAllMessages();
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    OwnerRuntime().GetUi().Add(*this);
    registered_ = true;
    if (IsRootCanvas()) {
        PlaceRoot();
    }
}

void Canvas::OnDisable() {
    // The flag pairs each Remove with an earlier Add.
    if (registered_) {
        OwnerRuntime().GetUi().Remove(*this);
        registered_ = false;
    }
}

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative and NaN factors all become 1, as PlaceRoot divides by this value.
    scaleFactor_ = factor > 0 ? factor : 1;
}

bool Canvas::IsRootCanvas() const {
    for (Transform* parent = GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        // A disabled canvas above does not count, so switching off a parent canvas can turn a
        // nested one into a root.
        if (auto* canvas = parent->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
            return false;
        }
    }
    return true;
}

// Walks to the top without stopping at the first match. For enabled canvases A over B over C,
// asking C passes B and returns A.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* parent = GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        if (auto* canvas = parent->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
            root = canvas;
        }
    }
    return *root;
}

int Canvas::EffectiveSortingOrder() {
    if (overrideSorting_ || IsRootCanvas()) {
        return sortingOrder_;
    }
    return RootCanvas().sortingOrder_;
}

// The root's mode decides, not this canvas's own. Null is the normal answer for an overlay, and
// also comes back in camera mode when no camera is assigned; a world-space canvas without one
// falls back to the main camera.
Camera* Canvas::EventCamera() {
    Canvas& root = RootCanvas();
    if (root.renderMode_ == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (root.renderMode_ == RenderMode::ScreenSpaceCamera) {
        return root.worldCamera_.Get();
    }
    return root.worldCamera_ ? root.worldCamera_.Get() : Camera::Main();
}

int Canvas::RenderOrder() const {
    return OwnerRuntime().GetUi().RenderOrder(*this);
}

RectTransform& Canvas::GetRectTransform() {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        rect = &GetGameObject().AddComponent<RectTransform>();
    }
    return *rect;
}

void Canvas::PlaceRoot() {
    if (renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) {
        return;
    }
    auto& rect = GetRectTransform();
    auto& transform = GetTransform();
    // A camera-mode canvas with no camera is laid out like an overlay.
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    const auto& screen = OwnerRuntime().GetScreen();
    const float width =
        camera != nullptr ? static_cast<float>(camera->PixelWidth()) : static_cast<float>(screen.Width());
    const float height =
        camera != nullptr ? static_cast<float>(camera->PixelHeight()) : static_cast<float>(screen.Height());
    // The size shrinks by the scale factor that is later applied to the transform, so the canvas
    // still covers the same pixels: 1920 by 1080 at factor 2 becomes 960 by 540 units, scaled by
    // 2.
    const Vector2 size{width / scaleFactor_, height / scaleFactor_};
    if (rect.SizeDelta() != size || rect.Pivot() != Vector2{0.5f, 0.5f}) {
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
    }
    // Set only what changed: a transform that is set is marked changed, with everything below it.
    const auto place = [&transform](Vector3 position, Quaternion rotation, float scale) {
        if (transform.Position() != position || transform.Rotation() != rotation) {
            transform.SetPositionAndRotation(position, rotation);
        }
        const Vector3 scales{scale, scale, scale};
        if (transform.LossyScale() != scales) {
            transform.SetLocalScale(scales);
        }
    };
    if (camera == nullptr) {
        // One world unit is one pixel here, with the lower left corner at the origin because the
        // pivot is the centre.
        place({width / 2, height / 2, 0}, Quaternion::Identity(), scaleFactor_);
        return;
    }
    const auto& view = camera->GetTransform();
    // The height of the view at the plane's distance. An orthographic size is half the height; in
    // perspective, a 90 degree field of view at distance 10 sees 2 * 10 * tan(45°) = 20 units.
    const float worldHeight =
        camera->Orthographic() ? camera->OrthographicSize() * 2
                               : 2 * planeDistance_ * std::tan(camera->FieldOfView() * Mathf::Deg2Rad * 0.5f);
    // World height over canvas height is the size of one canvas unit: 20 units for a canvas 1000
    // high gives a scale of 0.02. Taking the camera's rotation keeps the canvas parallel to the
    // view plane.
    place(view.Position() + view.Forward() * planeDistance_, view.Rotation(), worldHeight / size.y);
}

void Canvas::ForceUpdateCanvases() {
    Runtime::Current().GetUi().UpdateCanvases();
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {

// Visits the enabled groups from the object upwards and stops at the first refusal. A group that
// ignores its parents is still asked itself before the walk ends. With no groups at all the answer
// is true.
template <class F>
bool WalkGroups(const GameObject& object, F&& allows) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto* group = at->GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
            if (!allows(*group)) {
                return false;
            }
            if (group->IgnoreParentGroups()) {
                break;
            }
        }
    }
    return true;
}

}  // namespace

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& group) { return group.BlocksRaycasts(); });
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& group) { return group.Interactable(); });
}

// The callback does not refuse, so the walk ends at the top or at a group that ignores its
// parents. Two nested groups of 0.5 give 0.25; if the inner one ignores its parents, the result is
// 0.5.
float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    WalkGroups(object, [&alpha](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

}  // namespace Kestrel::Engine
