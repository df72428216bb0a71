/*
 * Holds the small shared widgets: counters and item labels, toggles, a slider, a progress bar and
 * a billboard that turns to the camera. Scene data fills their references by the names given in
 * DeclareFields, and a reference may be empty, in which case the step that needs it is skipped.
 * Tweens and listeners capture the widget itself, so disabling the widget kills or removes them.
 * The animated widgets keep one tween each and kill it before starting another, so two never write
 * the same value.
 */
#include "ui/common/CommonControls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/GameCameraView.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {

using namespace Kestrel;
using Engine::FieldList;

namespace {
// An empty string counts as blank too, since all_of is true for an empty range.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}
}  // namespace

void LimitedCounter::SetText(float count, float limit) {
    CountersFormatter formatter;
    std::string countText = formatter.FormatResource(count);
    if (IsBlank(countText)) {
        countText = "0";
    }
    // A limit of 0 means no limit: the format still receives two arguments, but the second is
    // empty.
    std::string limitText = limit == 0 ? std::string() : formatter.FormatResource(limit);
    if (Engine::Text* label = text.Get()) {
        label->SetText(Engine::FormatLocalized(format, {std::move(countText), std::move(limitText)}));
    }
}

void FormattedText::DeclareFields(FieldList<FormattedText>& fields) {
    fields.Add("label", &FormattedText::label).Add("format", &FormattedText::format);
}

void FormattedText::SetText(float value) {
    if (Engine::Text* text = label.Get()) {
        text->SetText(Engine::FormatLocalized(format, {value}));
    }
}

void FormattedText::SetText(std::string_view value) {
    if (Engine::Text* text = label.Get()) {
        text->SetText(Engine::FormatLocalized(format, {value}));
    }
}

void ItemView::DeclareFields(FieldList<ItemView>& fields) {
    fields.Add("icon", &ItemView::icon)
        .Add("count", &ItemView::count)
        .Add("format", &ItemView::format)
        .Add("shouldHideCountIfOne", &ItemView::shouldHideCountIfOne);
}

void ItemView::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = icon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void ItemView::SetCount(int value) {
    Engine::Text* label = count.Get();
    if (!label) {
        return;
    }
    // Zero and negative counts are always hidden. A count of 1 is hidden only when
    // shouldHideCountIfOne is set, and 2 or more is shown.
    const bool hidden = value <= 0 || (shouldHideCountIfOne && value < 2);
    label->GetGameObject().SetActive(!hidden);
    if (!hidden) {
        // One argument list for every count: counts change with each item a receiver takes, and a
        // new list would allocate each time.
        static std::vector<Engine::LocalizedArgument> arguments{Engine::LocalizedArgument(std::string())};
        // The list is shared by all item views, so its single slot is rewritten before every use.
        arguments[0] = Engine::LocalizedArgument(NumberNotation::ToNotation(value));
        label->SetText(Engine::FormatLocalized(format, arguments));
    }
}

void ItemView::SetPrice(std::shared_ptr<Engine::Sprite> sprite, int value) {
    SetIcon(std::move(sprite));
    SetCount(value);
}

void AnimatedToggle::DeclareFields(FieldList<AnimatedToggle>& fields) {
    fields.Add("toggle", &AnimatedToggle::toggle)
        .Add("backgroud", &AnimatedToggle::backgroud)
        .Add("switcher", &AnimatedToggle::switcher)
        .Add("activeColor", &AnimatedToggle::activeColor)
        .Add("inactiveColor", &AnimatedToggle::inactiveColor)
        .Add("animationDuration", &AnimatedToggle::animationDuration)
        .Method("HandleChangeValue", &AnimatedToggle::HandleChangeValue);
}

// The toggle is set without notifying, so its listeners do not start an animation. The running
// tween must be killed before progress_ is written, or it would overwrite the new value on its
// next step.
void AnimatedToggle::SetStateWithoutAnimation(bool isActive) {
    if (Engine::Toggle* control = toggle.Get()) {
        control->SetIsOnWithoutNotify(isActive);
    }
    tween_.Kill();
    progress_ = isActive ? 1.0f : 0.0f;
    UpdateLook();
}

void AnimatedToggle::HandleChangeValue(bool isActive) {
    tween_.Kill();
    // The tween starts from the current progress_, so a toggle flipped back at 0.4 runs from 0.4
    // to 0 without a jump.
    tween_ = Tween::To([this] { return progress_; },
                       [this](float value) {
                           progress_ = value;
                           UpdateLook();
                       },
                       isActive ? 1.0f : 0.0f, animationDuration)
                 .SetEase(ease);
}

void AnimatedToggle::UpdateLook() {
    // The clamp keeps an ease that overshoots from pushing the colour or the knob past its end
    // state.
    const float t = std::clamp(progress_, 0.0f, 1.0f);
    if (Engine::Graphic* background = backgroud.Get()) {
        const Engine::Color a = inactiveColor;
        const Engine::Color b = activeColor;
        background->SetColor({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t});
    }
    if (Engine::RectTransform* knob = switcher.Get()) {
        const float width = knob->GetRect().width;
        Engine::Vector2 position = knob->AnchoredPosition();
        // The knob travels its own width, centred on 0: with a width of 40 it sits at -20 when
        // off, 0 halfway and 20 when on.
        position.x = width * t - width / 2;
        knob->SetAnchoredPosition(position);
    }
}

void AnimatedToggle::OnDisable() { tween_.Kill(); }
void AnimatedToggle::OnDestroy() { tween_.Kill(); }

void ToggleSwitch::DeclareFields(FieldList<ToggleSwitch>& fields) {
    fields.Add("toggle", &ToggleSwitch::toggle)
        .Add("disabledSprites", &ToggleSwitch::disabledSprites)
        .Add("enabledSprites", &ToggleSwitch::enabledSprites);
}

void ToggleSwitch::OnEnable() {
    if (Engine::Toggle* control = toggle.Get()) {
        subscription_ = control->OnValueChanged().AddListener([this](bool isOn) { Apply(isOn); });
    }
}

void ToggleSwitch::OnDisable() {
    if (Engine::Toggle* control = toggle.Get(); control && subscription_) {
        control->OnValueChanged().RemoveListener(subscription_);
    }
    // The handle is cleared even if the toggle is already gone, so it never refers to a listener
    // from an earlier enable.
    subscription_ = {};
}

// The two lists show opposite states. An image present in both follows the disabled list, which is
// applied last.
void ToggleSwitch::Apply(bool isOn) {
    for (auto& image : enabledSprites) {
        if (image) {
            image->SetEnabled(isOn);
        }
    }
    for (auto& image : disabledSprites) {
        if (image) {
            image->SetEnabled(!isOn);
        }
    }
}

void CustomSlider::DeclareFields(FieldList<CustomSlider>& fields) { fields.Include<Engine::Slider>(); }

// The result is at least 1 and drops the fraction: 0 gives 1, and 3.7 gives 3.
int CustomSlider::Value() const { return static_cast<int>(std::max(1.0f, Slider::Value())); }

void CustomSlider::SetMax(int value) {
    SetInteractable(value > 1);
    // A maximum of 1 would make the range 1 to 1, so it becomes 0 to 1 instead, while Value()
    // still reports 1. A maximum of 5 gives 1 to 5.
    SetMinValue(value == 1 ? 0.0f : 1.0f);
    SetMaxValue(static_cast<float>(value));
}

void CustomSlider::OnPointerUp(Engine::PointerEventData& eventData) {
    Slider::OnPointerUp(eventData);
    // The event is raised on any release while the slider is usable, including a plain click
    // without movement.
    if (IsActiveAndEnabled() && IsInteractable()) {
        onDragFinished_.Raise();
    }
}

void TimedProgressBar::DeclareFields(FieldList<TimedProgressBar>& fields) {
    fields.Add("progressBar", &TimedProgressBar::progressBar).Add("isReversed", &TimedProgressBar::isReversed);
}

void TimedProgressBar::SetActive(bool isActive) { GetGameObject().SetActive(isActive); }

void TimedProgressBar::SetFill(float fill) {
    if (Engine::Image* image = progressBar.Get()) {
        image->SetFillAmount(fill);
    }
}

void TimedProgressBar::SetFill01(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    // For a reversed bar, progress 0.25 is drawn as a fill of 0.75.
    SetFill(isReversed ? 1 - progress : progress);
}

void TimedProgressBar::SetVisibilityAndFill01(float progress) {
    SetFill01(progress);
    // Visibility is judged by the fill read back from the image, so a bar without an image counts
    // as empty and is hidden. Since both ends hide it, a reversed bar behaves the same way.
    const float fill = progressBar ? progressBar->FillAmount() : 0.0f;
    SetActive(fill > Engine::Mathf::Epsilon && fill < 1 - Engine::Mathf::Epsilon);
}

void TimedProgressBar::StartFilling(float time, bool activateOnStart, bool disableOnComplete) {
    // The direction is already part of from: 0 to 1 normally, 1 to 0 when reversed. That is why
    // SetFill is used here; SetFill01 would reverse it a second time.
    const float from = isReversed ? 1.0f : 0.0f;
    SetFill(from);
    fillTween_.Kill();
    if (activateOnStart) {
        SetActive(true);
    }
    fillTween_ = Tween::Float(from, 1 - from, time, [this](float fill) { SetFill(fill); })
                     .SetEase(ease)
                     .OnComplete([this, disableOnComplete] {
                         // Both directions finish empty: a normal bar drops from 1 to 0, and a
                         // reversed one is already there.
                         SetFill(0);
                         if (disableOnComplete) {
                             SetActive(false);
                         }
                     });
}

void TimedProgressBar::OnDisable() { fillTween_.Kill(); }
void TimedProgressBar::OnDestroy() { fillTween_.Kill(); }

void InteractEntityButton::DeclareFields(FieldList<InteractEntityButton>& fields) {
    fields.Method("Click", &InteractEntityButton::Click);
}

void Billboard::DeclareFields(FieldList<Billboard>& fields) { fields.Add("mode", &Billboard::mode); }

void Billboard::SetCameraView(Camera::GameCameraView& view) {
    // The listener has to leave the old view before gameCameraView_ is replaced, because the
    // handle belongs to that view's event.
    if (subscription_) {
        if (auto* old = gameCameraView_.Get()) {
            old->OnCameraSet().Remove(subscription_);
        }
        subscription_ = {};
    }
    gameCameraView_ = view;
    // A disabled billboard only stores the view; it subscribes when it is next enabled.
    if (IsActiveAndEnabled()) {
        OnEnable();
    }
}

void Billboard::OnEnable() {
    Camera::GameCameraView* view = gameCameraView_.Get();
    if (!view) {
        return;
    }
    // SetCameraView also calls this method, so the check prevents a second listener on the same
    // view.
    if (!subscription_) {
        subscription_ = view->OnCameraSet().Add([this] { Turn(); });
    }
    // Turning at once avoids showing the old rotation until the next camera event.
    Turn();
}

void Billboard::OnDisable() {
    if (auto* view = gameCameraView_.Get(); view && subscription_) {
        view->OnCameraSet().Remove(subscription_);
    }
    subscription_ = {};
}

void Billboard::Turn() {
    Camera::GameCameraView* view = gameCameraView_.Get();
    if (!view) {
        return;
    }
    Engine::Transform& own = GetTransform();
    // These are vectors, not coordinates: p is the camera's position, x this object's position and
    // y the world's up direction.
    const Engine::Vector3 p = view->Position();
    const Engine::Vector3 x = own.Position();
    const Engine::Vector3 y = Engine::Vector3::Up();
    Engine::Vector3 forward;
    Engine::Vector3 up;
    switch (mode) {
        // Copies the camera's orientation, so position plays no part and all billboards in this
        // mode stay parallel.
        case BillboardMode::Camera:
            forward = view->Forward();
            up = view->Up();
            break;
        case BillboardMode::Free:
            forward = p - x;
            up = y;
            break;
        // Lies flat, with its top edge pointing away from the camera. For a camera at (0, 10, -5)
        // and an object at the origin, up is (0, -10, 5), flattened to (0, 0, 5).
        case BillboardMode::Horizontal:
            forward = y;
            up = x - p;
            up.y = 0;
            break;
        // Stays upright and turns only around the vertical axis: the same camera gives a forward
        // of (0, 10, -5), flattened to (0, 0, -5).
        case BillboardMode::Vertical:
            forward = p - x;
            forward.y = 0;
            up = y;
            break;
    }
    own.SetRotation(Engine::Quaternion::LookRotation(forward, up));
}

int ScreenResolution::Width() const { return Engine::Screen::CurrentResolution().width; }
int ScreenResolution::Height() const { return Engine::Screen::CurrentResolution().height; }
// The casts avoid integer division: 1920 by 1080 gives about 1.78 instead of 1.
float ScreenResolution::Aspect() const { return static_cast<float>(Width()) / static_cast<float>(Height()); }

}  // namespace Cobbleton::Ui
