/*
 * Turns pointer events into state changes on buttons, toggles and sliders, and tells listeners
 * about them. Input handlers first check that the control may be used, then hand over to one
 * private Set per control, which drops unchanged values, stores the new one and only then raises
 * the event. A toggle and its group call each other: switching one on makes the group switch the
 * others off through the same Set. That exchange depends on the new state being stored before the
 * group is told.
 */
#include "platform/engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace Kestrel::Engine {

// Both conditions are read on each call, so a change to a canvas group takes effect without the
// control being told.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        pressed_ = true;
    }
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable(), so a control switched off in mid-press does not
    // stay pressed.
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // Asked again at the click, because the control may have been disabled since the press.
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick_.Invoke();
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // OnEnable and SetGroup can both register the same toggle, so a known one is not added twice.
    for (const auto& known : toggles_) {
        if (known.Get() == &toggle) {
            return;
        }
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Also sweeps out references whose toggle is gone, which keeps the list from filling with
    // empty entries.
    std::erase_if(toggles_, [&](const Ref<Toggle>& known) { return known.Get() == &toggle || !known; });
}

// The toggle must already be on and registered: each other toggle's Set(false) looks for another
// active one before it agrees to go off, and finds this one.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (const auto& known : toggles_) {
        if (Toggle* other = known.Get(); other != nullptr && other != &toggle && other->IsOn()) {
            other->Set(false, sendCallback);
        }
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff_;
    // Without this the last active toggle would refuse to go off in Toggle::Set. The group's own
    // setting is put back after the loop.
    allowSwitchOff_ = true;
    for (const auto& known : toggles_) {
        if (Toggle* toggle = known.Get()) {
            toggle->Set(false, sendCallback);
        }
    }
    allowSwitchOff_ = allow;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& known : toggles_) {
        if (const Toggle* toggle = known.Get(); toggle != nullptr && toggle->IsOn()) {
            return true;
        }
    }
    return false;
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& toggles) const {
    // The caller's vector is replaced, not appended to.
    toggles.clear();
    for (const auto& known : toggles_) {
        if (Toggle* toggle = known.Get(); toggle != nullptr && toggle->IsOn()) {
            toggles.push_back(toggle);
        }
    }
}

void Toggle::DeclareFields(FieldList<Toggle>& fields) {
    fields.Include<Selectable>()
        .Add("isOn", &Toggle::isOn_)
        .Add("group", &Toggle::group_)
        .Add("onValueChanged", &Toggle::onValueChanged_)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* group = group_.Get()) {
        group->RegisterToggle(*this);
        if (isOn_) {
            // Settles the group silently: enabling a toggle that is already on switches the others
            // off without raising their events.
            group->NotifyToggleOn(*this, false);
        }
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) {
        group->UnregisterToggle(*this);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so that no two groups hold the toggle. An inactive toggle just
    // stores the new group, and OnEnable registers it later.
    if (ToggleGroup* old = group_.Get()) {
        old->UnregisterToggle(*this);
    }
    group_ = group;
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* group = group_.Get();
    // Going off is refused when the group demands an active toggle and no other is on. With A and
    // B both on, A may go off; with A alone, the call returns with nothing changed and no event.
    if (!on && group != nullptr && IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        bool another = false;
        std::vector<Toggle*> active;
        group->ActiveToggles(active);
        for (Toggle* toggle : active) {
            another = another || toggle != this;
        }
        if (!another) {
            return;  // the last one on stays on
        }
    }
    // Has to come before NotifyToggleOn, or the others would find no active toggle and refuse to
    // go off. Their events are raised first, this toggle's own last.
    isOn_ = on;
    if (on && group != nullptr && IsActiveAndEnabled()) {
        group->NotifyToggleOn(*this, notify);
    }
    if (notify) {
        onValueChanged_.Invoke(isOn_);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        Set(!isOn_, true);
    }
}

void Slider::DeclareFields(FieldList<Slider>& fields) {
    fields.Include<Selectable>()
        .Add("minValue", &Slider::min_)
        .Add("maxValue", &Slider::max_)
        .Add("wholeNumbers", &Slider::wholeNumbers_)
        .Add("value", &Slider::value_)
        .Add("direction", &Slider::direction_)
        .Add("handleArea", &Slider::handleArea_)
        .Add("onValueChanged", &Slider::onValueChanged_)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float value) const {
    // The bounds are sorted because std::clamp needs low <= high; a slider with min 10 and max 0
    // thus still accepts 0 to 10.
    float clamped = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) {
        clamped = Mathf::Round(clamped);  // halves to even, as the engine rounds
    }
    return clamped;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compared after clamping, so pushing further past an end raises no event: at 1 on a 0 to 1
    // slider, Set(5) clamps to 1 and returns.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    if (notify) {
        onValueChanged_.Invoke(value_);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float min) {
    min_ = min;
    // Runs the current value through the new range. With value 1, raising the minimum from 0 to 3
    // moves it to 3 and listeners get 3.
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below. A reversed one works: min 10, max 0 and value 7.5
    // give -2.5 / -10 = 0.25.
    if (min_ == max_) {
        return 0;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(min_ + (max_ - min_) * normalized);
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* area = handleArea_ ? handleArea_.Get() : GetComponent<RectTransform>();
    if (area == nullptr) {
        return;
    }
    // Uses the camera of the raycast that started the press, so a drag that leaves the slider
    // keeps being measured the same way.
    const Camera* camera = eventData.pointerPressRaycast.module != nullptr
                               ? eventData.pointerPressRaycast.module->EventCamera()
                               : nullptr;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, camera, local)) {
        return;
    }
    const Rect rect = area->GetRect();
    const bool vertical =
        direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    // Measured from the rectangle's edge, not its pivot: with x -100 and width 200, local x 50
    // gives 150 / 200 = 0.75. A rectangle with no extent gives 0 instead of dividing by zero.
    const float along = vertical ? (rect.height > 0 ? (local.y - rect.y) / rect.height : 0)
                                 : (rect.width > 0 ? (local.x - rect.x) / rect.width : 0);
    const bool reversed =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    // The reversed directions count from the far edge, so 0.75 becomes 0.25, or 2.5 on a 0 to 10
    // slider. Clamping holds the value at an end while the pointer is beyond it.
    SetNormalizedValue(std::clamp(reversed ? 1 - along : along, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base handler records the press; overriding without this call would leave IsPressed()
    // false.
    Selectable::OnPointerDown(eventData);
    if (IsActiveAndEnabled() && IsInteractable()) {
        UpdateFromPointer(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        UpdateFromPointer(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets a drag start without first covering the threshold distance, so the value follows small
    // movements.
    eventData.useDragThreshold = false;
}

}  // namespace Kestrel::Engine
