/*
 * Shows a floating text that drifts and fades. The ShowText overloads set the label and reduce
 * their input to a point, which ShowAt clamps into the parent before starting two tweens, one for
 * alpha and one for position. Both tweens carry this component as their id, so a single kill stops
 * the pair, and the fade tween's kill callback turns the canvas off. That is why Hide and
 * OnDisable need only kill the tweens. Awake must have run first, since it finds the canvas and
 * the parent's rectangle that ShowAt uses.
 */
#include "ui/hints/PopupMessage.h"

#include <algorithm>

#include "camera/CameraInterfaces.h"
#include "core/assets/DataAssetFields.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/json/Reader.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Quest {

using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

void PopupSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("lifeTime", lifeTime);
    Kestrel::Engine::ReadCurve(reader, "fadeCurve", fadeCurve);
    Kestrel::Engine::ReadCurve(reader, "moveCurve", moveCurve);
}

void PopupMessage::DeclareFields(Kestrel::Engine::FieldList<PopupMessage>& fields) {
    fields.Add("container", &PopupMessage::container)
        .Add("offsetY", &PopupMessage::offsetY)
        .Add("centerOffsetY", &PopupMessage::centerOffsetY)
        .Add("infoLabel", &PopupMessage::infoLabel)
        .Add("textContainer", &PopupMessage::textContainer)
        .Add("canvasGroup", &PopupMessage::canvasGroup)
        .Add("popupSettings", &PopupMessage::popupSettings);
}

void PopupMessage::Construct(std::shared_ptr<Kestrel::ICameraUtility> utility) { cameraUtility = std::move(utility); }

void PopupMessage::Awake() {
    canvas = GetGameObject().GetComponent<Kestrel::Engine::Canvas>();
    // A popup without a parent leaves parentCanvas empty, and ShowAt then uses the box's own size
    // as the bounds.
    if (Kestrel::Engine::Transform* parent = GetTransform().Parent()) {
        parentCanvas = parent->GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
    }
}

void PopupMessage::OnDisable() { KillTweens(); }

void PopupMessage::ShowText(const Kestrel::Engine::LocalizedString& message) {
    SetLabel(message);
    const Kestrel::Engine::RectTransform* area = container.Get();
    const Vector2 size = area ? area->SizeDelta() : Vector2{};
    // The container's centre, shifted vertically: a size of 800 by 600 with centerOffsetY 50 gives
    // (400, 350). With no container the size is zero and the point is (0, centerOffsetY).
    ShowAt(Vector2{size.x * 0.5f, centerOffsetY + size.y * 0.5f});
}

void PopupMessage::ShowText(const Kestrel::Engine::LocalizedString& message, Vector2 screenPosition) {
    SetLabel(message);
    ShowAt(screenPosition);
}

void PopupMessage::ShowText(const Kestrel::Engine::LocalizedString& message, Vector3 worldPosition) {
    if (!cameraUtility) {
        ShowText(message);
        return;
    }
    const Vector3 screen = cameraUtility->WorldToScreenPoint(worldPosition);
    // The depth in z is dropped.
    ShowText(message, Vector2{screen.x, screen.y});
}

void PopupMessage::Hide() { KillTweens(); }

Vector2 PopupMessage::Clamp(Vector2 position, Vector2 box, Vector2 parent) {
    auto axis = [](float value, float size, float bound) {
        const float low = size * 0.5f;
        const float high = bound - size * 0.5f;
        // The position is the box's centre, so it keeps half a size from each edge: 950 with size
        // 200 and bound 1000 becomes 900. The outer max decides when the limits cross: size 1200
        // in 1000 gives low 600 and high 400, and the result is 600. std::clamp would be undefined
        // there.
        return std::max(low, std::min(value, high));
    };
    return Vector2{axis(position.x, box.x, parent.x), axis(position.y, box.y, parent.y)};
}

Kestrel::Event<const Kestrel::Engine::LocalizedString&>& PopupMessage::OnShown() {
    // One event for all popups, created on first use.
    static Kestrel::Event<const Kestrel::Engine::LocalizedString&> shown;
    return shown;
}

void PopupMessage::SetLabel(const Kestrel::Engine::LocalizedString& message) {
    if (Kestrel::Engine::Text* label = infoLabel.Get()) {
        label->SetText(message.GetLocalizedString());
    }
    // Raised even when there is no label to write to.
    OnShown().Raise(message);
}

void PopupMessage::KillTweens() {
    // Disabled while its scene unloads, the tween engine may already be gone.
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        Kestrel::Tween::Kill(this);
    }
}

void PopupMessage::ShowAt(Vector2 position) {
    // Must come before the canvas is enabled: killing the previous fade runs its callback, which
    // disables the same canvas and would hide the new text.
    KillTweens();
    if (Kestrel::Engine::Canvas* own = canvas.Get()) {
        own->SetEnabled(true);
    }
    Kestrel::Engine::RectTransform* box = textContainer.Get();
    if (box == nullptr) {
        return;
    }
    const Kestrel::Engine::RectTransform* parent = parentCanvas.Get();
    const Vector2 start = Clamp(position, box->SizeDelta(), parent ? parent->SizeDelta() : box->SizeDelta());
    box->SetAnchoredPosition(start);
    // Without a settings asset the class defaults apply: one second, with linear curves.
    const PopupSettings fallback;
    const PopupSettings& settings = popupSettings ? *popupSettings : fallback;
    // The callbacks capture these references instead of this and test them on each call, since the
    // objects may be gone by then.
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> group = canvasGroup;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> shown = canvas;
    if (Kestrel::Engine::CanvasGroup* fade = group.Get()) {
        // The previous text may have been stopped at a lower alpha.
        fade->SetAlpha(1);
    }
    // The curve gives the fraction of the way from 1 to 0, so a curve value of 0.25 means alpha
    // 0.75.
    Kestrel::Tween::Float(1, 0, settings.lifeTime,
                          [group](float alpha) {
                              if (Kestrel::Engine::CanvasGroup* fade = group.Get()) {
                                  fade->SetAlpha(alpha);
                              }
                          })
        .SetEase(settings.fadeCurve)
        .SetId(this)
        .OnKill([shown] {
            if (Kestrel::Engine::Canvas* own = shown.Get()) {
                own->SetEnabled(false);
            }
        });
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> moved = textContainer;
    // Only the start was clamped; the end is simply offsetY above it, so a start at y 300 with the
    // default 100 ends at 400.
    Kestrel::Tween::Virtual<Vector2>(start, start + Vector2{0, offsetY}, settings.lifeTime,
                                     [moved](Vector2 at) {
                                         if (Kestrel::Engine::RectTransform* rect = moved.Get()) {
                                             rect->SetAnchoredPosition(at);
                                         }
                                     })
        .SetEase(settings.moveCurve)
        .SetId(this);
}

}  // namespace Cobbleton::Quest
