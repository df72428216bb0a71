#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {

// A control the pointer can use: interactable unless switched off, or under a canvas group that is
// not interactable. Pressed while a pointer that went down on it is still down.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    static void DeclareFields(FieldList<Selectable>& fields) {
        fields.Add("interactable", &Selectable::interactable_)
            .Add("targetGraphic", &Selectable::targetGraphic_)
            .Method("SetInteractable", &Selectable::SetInteractable);
    }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() { DropAllMessages(); }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
    bool hovered_ = false;
};

// Raises OnClick when clicked while interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    static void DeclareFields(FieldList<Button>& fields) {
        fields.Include<Selectable>().Add("onClick", &Button::onClick_);
    }

    EngineEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    EngineEvent<> onClick_;
};

class Toggle;

// At most one of its toggles is on; with allowSwitchOff none need be.
class ToggleGroup final : public Component {
public:
    static void DeclareFields(FieldList<ToggleGroup>& fields) {
        fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
    }
    ToggleGroup() { DropAllMessages(); }

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns the others off (telling their listeners when asked).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void SetAllTogglesOff(bool sendCallback = true);
    bool AnyTogglesOn() const;
    void ActiveToggles(std::vector<Toggle*>& toggles) const;

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

// On or off; a click flips it (a toggle of a group without switch-off stays on). OnValueChanged gets
// every change except SetIsOnWithoutNotify's.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    static void DeclareFields(FieldList<Toggle>& fields);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    EngineEvent<bool>& OnValueChanged() { return onValueChanged_; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void OnEnable() override;
    void OnDisable() override;
    void Set(bool on, bool notify);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    EngineEvent<bool> onValueChanged_;
};

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<SliderDirection, std::string_view>, 4> values{
        {{SliderDirection::LeftToRight, "LeftToRight"},
         {SliderDirection::RightToLeft, "RightToLeft"},
         {SliderDirection::BottomToTop, "BottomToTop"},
         {SliderDirection::TopToBottom, "TopToBottom"}}};
};

// A value between min and max (whole numbers when asked), set by pressing or dragging along its
// rectangle (its handle area when it has one).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static void DeclareFields(FieldList<Slider>& fields);

    Slider() = default;

    float MinValue() const { return min_; }
    void SetMinValue(float min);
    float MaxValue() const { return max_; }
    void SetMaxValue(float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    // Clamped to min..max (rounded for whole numbers); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction) { direction_ = direction; }
    RectTransform* HandleArea() const { return handleArea_.Get(); }
    EngineEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateFromPointer(const PointerEventData& eventData);

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> handleArea_;
    EngineEvent<float> onValueChanged_;
};

}  // namespace Kestrel::Engine
