#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input/InputValue.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Engine {

class InputDevice;

enum class InputControlKind : unsigned char { Button, Axis, Vector2, Integer };

// One control of a device: a button or axis (a float), a 2D vector or an integer, at a path under its
// device ("leftStick", "touch0/position"). A button counts as pressed from 0.5.
class InputControl {
public:
    static constexpr float PressPoint = 0.5f;

    InputControl(InputDevice& device, std::string path, InputControlKind kind)
        : device_(&device), path_(std::move(path)), kind_(kind) {
        SetRest(RestOf(kind));
    }

    InputDevice& Device() const { return *device_; }
    // "touch0/position".
    const std::string& Path() const { return path_; }
    // The last part: "position".
    std::string_view Name() const;
    InputControlKind Kind() const { return kind_; }
    const InputValue& Value() const { return value_; }
    float ReadFloat() const { return value_.Read<float>(); }
    Vector2 ReadVector2() const { return value_.Read<Vector2>(); }
    int ReadInt() const { return value_.Read<int>(); }
    bool IsPressed() const { return kind_ == InputControlKind::Button && value_.Read<float>() >= PressPoint; }
    float Magnitude() const { return value_.Magnitude(); }
    // At its rest value (a mouse's pointer id rests at -1).
    bool IsDefault() const { return value_ == rest_; }

    // Device side: the value, as the input system sets it.
    void SetValue(const InputValue& value) { value_ = value; }
    void SetRest(const InputValue& value) {
        rest_ = value;
        value_ = value;
    }
    const InputValue& Rest() const { return rest_; }
    void Reset() { value_ = rest_; }

private:
    static InputValue RestOf(InputControlKind kind);

    InputDevice* device_;
    std::string path_;
    InputControlKind kind_;
    InputValue value_;
    InputValue rest_;
};

// A device: its layout name ("Mouse"), the layouts it also counts as ("Pointer"), and its controls.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    const std::string& Name() const { return layout_; }
    const std::string& Layout() const { return layout_; }
    int DeviceId() const { return deviceId_; }
    // Its layout or one it derives from ("<Pointer>" matches a mouse and a touchscreen).
    bool IsA(std::string_view layout) const;
    InputControl* FindControl(std::string_view path) const;
    const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }

protected:
    InputDevice(std::string layout, std::vector<std::string> baseLayouts, int deviceId)
        : layout_(std::move(layout)), bases_(std::move(baseLayouts)), deviceId_(deviceId) {}
    InputControl& Add(std::string path, InputControlKind kind);
    // An alias: another path to the same control ("<Pointer>/position" of a touchscreen is its first
    // touch's).
    void Alias(std::string path, InputControl& control) { aliases_.emplace_back(std::move(path), &control); }

private:
    std::string layout_;
    std::vector<std::string> bases_;
    int deviceId_;
    std::vector<std::unique_ptr<InputControl>> controls_;
    std::vector<std::pair<std::string, InputControl*>> aliases_;
};

class Mouse final : public InputDevice {
public:
    explicit Mouse(int deviceId);
    InputControl& Position() const { return *position_; }
    InputControl& Delta() const { return *delta_; }
    InputControl& LeftButton() const { return *left_; }
    InputControl& RightButton() const { return *right_; }
    InputControl& PointerId() const { return *pointerId_; }

private:
    InputControl* position_;
    InputControl* delta_;
    InputControl* left_;
    InputControl* right_;
    InputControl* pointerId_;
};

// Ten touch slots, touch0..touch9, each with touchId, press, position, delta, startPosition and phase
// (a TouchPhase number: 0 none, 1 began, 2 moved, 3 ended, 4 canceled, 5 stationary).
class Touchscreen final : public InputDevice {
public:
    static constexpr int SlotCount = 10;
    struct Slot {
        InputControl* touchId;
        InputControl* press;
        InputControl* position;
        InputControl* delta;
        InputControl* startPosition;
        InputControl* phase;
    };

    explicit Touchscreen(int deviceId);
    const Slot& Touch(int index) const { return slots_[static_cast<std::size_t>(index)]; }

private:
    std::array<Slot, SlotCount> slots_{};
};

class Gamepad final : public InputDevice {
public:
    explicit Gamepad(int deviceId);
    InputControl& LeftStick() const { return *FindControl("leftStick"); }
    InputControl& RightStick() const { return *FindControl("rightStick"); }
};

// Keys by the engine's names: "a".."z", "digit0".."digit9", "space", "enter", "escape", "tab",
// "backspace", the arrows "upArrow", "downArrow", "leftArrow", "rightArrow", "leftShift",
// "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt".
class Keyboard final : public InputDevice {
public:
    explicit Keyboard(int deviceId);
};

}  // namespace Kestrel::Engine
