/*
 * Turns UI pointer events into values set on a device control through the runtime's InputSystem.
 * The control is looked up by its path on each use, and sending does nothing when the path names
 * none. A stick keeps the position of the press, and its drags are measured from there.
 */
#include "platform/engine/input/OnScreenControl.h"

#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputDevice.h"
#include "platform/engine/input/InputSystem.h"

namespace Kestrel::Engine {

void OnScreenControl::SetControlPath(std::string path) {
    // Done while controlPath_ still holds the old path, which Control() searches by.
    if (InputControl* old = Control(); old != nullptr && path != controlPath_) {
        OwnerRuntime().GetInput().SetControl(*old, old->Rest());
    }
    controlPath_ = std::move(path);
}

InputControl* OnScreenControl::Control() {
    OwnerRuntime().GetInput().FindControls(controlPath_, found_);
    return found_.empty() ? nullptr : found_.front();
}

void OnScreenControl::SendValueToControl(const InputValue& value) {
    if (InputControl* control = Control()) {
        OwnerRuntime().GetInput().SetControl(*control, value);
    }
}

void OnScreenControl::OnDisable() {
    if (InputControl* control = Control()) {
        OwnerRuntime().GetInput().SetControl(*control, control->Rest());
    }
}

void OnScreenStick::OnPointerDown(PointerEventData& eventData) {
    start_ = eventData.position;
}

void OnScreenStick::OnDrag(PointerEventData& eventData) {
    if (movementRange_ <= 0) {
        return;
    }
    // With a range of 50, a drag of 100 pixels along x is clamped to 50 and sends (1, 0).
    const Vector2 offset = Vector2::ClampMagnitude(eventData.position - start_, movementRange_);
    SendValueToControl(InputValue(offset / movementRange_));
}

void OnScreenStick::OnPointerUp(PointerEventData&) {
    SendValueToControl(InputValue(Vector2{}));
}

}  // namespace Kestrel::Engine
