/*
 * Builds the control sets of the four device types and finds controls by path. Each constructor
 * calls Add, which makes the device the owner of a new control, and some then give a control a
 * second path with Alias. The devices hold no input logic: values are written from outside through
 * InputControl, and FindControl turns a path such as "touch0/press" into the control to read or
 * write.
 */
#include "platform/engine/input/InputDevice.h"

#include <fmt/format.h>
#include <algorithm>

namespace Kestrel::Engine {

// Cuts after the last slash: "dpad/up" gives "up", and a path without a slash comes back whole.
// The view points into path_, so it must not outlive the control.
std::string_view InputControl::Name() const {
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? std::string_view(path_) : std::string_view(path_).substr(slash + 1);
}

InputValue InputControl::RestOf(InputControlKind kind) {
    switch (kind) {
        case InputControlKind::Vector2:
            return InputValue(Vector2{});
        case InputControlKind::Integer:
            return InputValue(0);
        default:
            return InputValue(0.0f);
    }
}

bool InputDevice::IsA(std::string_view layout) const {
    return layout_ == layout || std::find(bases_.begin(), bases_.end(), layout) != bases_.end();
}

// Each control has its own heap allocation, so the returned reference, and the pointers the
// constructors keep from it, stay valid as controls_ grows.
InputControl& InputDevice::Add(std::string path, InputControlKind kind) {
    controls_.push_back(std::make_unique<InputControl>(*this, std::move(path), kind));
    return *controls_.back();
}

// Real paths are searched before aliases, so a control wins over an alias spelled the same. The
// whole path must match, case included; no match gives null.
InputControl* InputDevice::FindControl(std::string_view path) const {
    for (const auto& control : controls_) {
        if (control->Path() == path) {
            return control.get();
        }
    }
    for (const auto& [alias, control] : aliases_) {
        if (alias == path) {
            return control;
        }
    }
    return nullptr;
}

Mouse::Mouse(int deviceId) : InputDevice("Mouse", {"Pointer"}, deviceId) {
    position_ = &Add("position", InputControlKind::Vector2);
    delta_ = &Add("delta", InputControlKind::Vector2);
    left_ = &Add("leftButton", InputControlKind::Button);
    right_ = &Add("rightButton", InputControlKind::Button);
    Add("middleButton", InputControlKind::Button);
    Add("scroll", InputControlKind::Vector2);
    pointerId_ = &Add("pointerId", InputControlKind::Integer);
    // SetRest writes the current value too, so the control counts as default from the start.
    pointerId_->SetRest(InputValue(-1));
    Alias("press", *left_);
}

Touchscreen::Touchscreen(int deviceId) : InputDevice("Touchscreen", {"Pointer"}, deviceId) {
    for (int i = 0; i < SlotCount; ++i) {
        const std::string prefix = fmt::format("touch{}/", i);
        auto& slot = slots_[static_cast<std::size_t>(i)];
        slot.touchId = &Add(prefix + "touchId", InputControlKind::Integer);
        slot.press = &Add(prefix + "press", InputControlKind::Button);
        slot.position = &Add(prefix + "position", InputControlKind::Vector2);
        slot.delta = &Add(prefix + "delta", InputControlKind::Vector2);
        slot.startPosition = &Add(prefix + "startPosition", InputControlKind::Vector2);
        slot.phase = &Add(prefix + "phase", InputControlKind::Integer);
    }
    // The aliases store the same InputControl pointers as slot 0, so a change to touch0 reaches
    // bindings resolved through either path.
    const auto& primary = slots_[0];
    for (const char* prefix : {"", "primaryTouch/"}) {
        const std::string p = prefix;
        Alias(p + "position", *primary.position);
        Alias(p + "delta", *primary.delta);
        Alias(p + "press", *primary.press);
    }
    Alias("primaryTouch/touchId", *primary.touchId);
}

Gamepad::Gamepad(int deviceId) : InputDevice("Gamepad", {}, deviceId) {
    Add("leftStick", InputControlKind::Vector2);
    Add("rightStick", InputControlKind::Vector2);
    for (const char* button :
         {"buttonSouth", "buttonNorth", "buttonEast", "buttonWest", "leftShoulder", "rightShoulder",
          "leftTrigger", "rightTrigger", "start", "select", "leftStickPress", "rightStickPress", "dpad/up",
          "dpad/down", "dpad/left", "dpad/right"}) {
        // The two triggers are Buttons as well, so they hold a float and IsPressed applies
        // PressPoint to them.
        Add(button, InputControlKind::Button);
    }
}

Keyboard::Keyboard(int deviceId) : InputDevice("Keyboard", {}, deviceId) {
    for (char c = 'a'; c <= 'z'; ++c) {
        Add(std::string(1, c), InputControlKind::Button);
    }
    for (char c = '0'; c <= '9'; ++c) {
        Add(std::string("digit") + c, InputControlKind::Button);
    }
    for (const char* key :
         {"space", "enter", "escape", "tab", "backspace", "upArrow", "downArrow", "leftArrow", "rightArrow",
          "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt"}) {
        Add(key, InputControlKind::Button);
    }
}

}  // namespace Kestrel::Engine
