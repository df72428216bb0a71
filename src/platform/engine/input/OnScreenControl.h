#pragma once

#include <string>
#include <vector>

#include "platform/engine/input/InputValue.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/EventSystem.h"

namespace Kestrel::Engine {

class InputControl;

// A UI control that drives a device control ("<Gamepad>/leftStick"): what it sends reaches the actions
// bound to that control as a real device's input would. Disabling it puts the control back at rest.
class OnScreenControl : public Component {
public:
    static void DeclareFields(FieldList<OnScreenControl>& fields) {
        fields.Add("controlPath", &OnScreenControl::controlPath_);
    }

    const std::string& ControlPath() const { return controlPath_; }
    void SetControlPath(std::string path);
    // The control it drives; null when the path names none.
    InputControl* Control();
    void SendValueToControl(const InputValue& value);

protected:
    OnScreenControl() { DropAllMessages(); }
    void OnDisable() override;

private:
    std::string controlPath_;
    std::vector<InputControl*> found_;
};

// A stick dragged within `movementRange` pixels of where it was pressed: sends the offset divided by
// the range (length at most 1), and zero when released.
class OnScreenStick final : public OnScreenControl,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
public:
    static void DeclareFields(FieldList<OnScreenStick>& fields) {
        fields.Include<OnScreenControl>().Add("movementRange", &OnScreenStick::movementRange_);
    }

    float MovementRange() const { return movementRange_; }
    void SetMovementRange(float range) { movementRange_ = range; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    float movementRange_ = 50;
    Vector2 start_;
};

}  // namespace Kestrel::Engine
