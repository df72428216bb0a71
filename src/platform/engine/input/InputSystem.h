#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/input/InputComposites.h"
#include "platform/engine/input/InputDevice.h"

namespace Kestrel::Engine {

class InputActionAsset;
class InputActionMap;

// A finger on the touchscreen as the enhanced touch API reports it.
struct Touch {
    int touchId = 0;
    int slot = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 screenPosition;
    Vector2 startScreenPosition;
    Vector2 delta;
    double startTime = 0;
    double time = 0;
    bool IsInProgress() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }

    // The current runtime's active touches: those down now and those lifted in this frame, in the
    // order of their slots. Needs EnhancedTouchSupport (InvalidOperationException otherwise).
    static const std::vector<Touch>& ActiveTouches();
};

struct EnhancedTouchSupport {
    // Counted: enabled until as many Disable calls as Enable calls.
    static void Enable();
    static void Disable();
    static bool Enabled();
};

// The input devices of one runtime — a mouse, a touchscreen of ten touch slots, a gamepad and a
// keyboard — fed by the platform events (touches, sticks and keys of the player's script) and by code
// (the mouse, on-screen controls, tests), and the actions bound to them.
//  - The Input slot starts the input frame: deltas go back to zero, touches lifted in the last frame
//    free their slots.
//  - Each event then changes the device's controls at once (the PlatformEvents slot) and the enabled
//    actions bound to them call back, with the time stamp of real time since start-up.
// A touch takes the first free slot (an eleventh finger is not seen); script key names are keyboard
// keys ("w", "upArrow") or gamepad buttons ("buttonSouth", "start", "dpad/up"); sticks are the
// gamepad's left and right sticks.
class InputSystem {
public:
    InputSystem(FrameLoop& loop, PlatformEvents* events);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Mouse& GetMouse() { return *mouse_; }
    Touchscreen& GetTouchscreen() { return *touchscreen_; }
    Gamepad& GetGamepad() { return *gamepad_; }
    Keyboard& GetKeyboard() { return *keyboard_; }
    const std::vector<InputDevice*>& Devices() const { return devices_; }
    // Every device matching a layout ("Pointer", "Gamepad").
    void FindDevices(std::string_view layout, std::vector<InputDevice*>& out) const;
    // "<Layout>/control" or "/Device/control": the controls it names (none for an unknown path).
    void FindControls(std::string_view path, std::vector<InputControl*>& out,
                      const std::vector<InputDevice*>* among = nullptr) const;

    // Real seconds since start-up: the time stamp of every callback.
    double CurrentTime() const;
    std::int64_t Frame() const;

    // Feeding the devices.
    void TouchChanged(int touchId, TouchPhase phase, Vector2 position);
    void MouseMoved(Vector2 position);
    void MouseButton(bool pressed);
    void StickMoved(std::string_view stick, Vector2 value);
    // False for a name that is neither a keyboard key nor a gamepad button.
    bool KeyChanged(std::string_view key, bool pressed);
    // Sets any control now (on-screen controls).
    void SetControl(InputControl& control, const InputValue& value);

    void EnableEnhancedTouch() { ++enhancedTouch_; }
    void DisableEnhancedTouch() {
        if (enhancedTouch_ > 0) {
            --enhancedTouch_;
        }
    }
    bool EnhancedTouchEnabled() const { return enhancedTouch_ > 0; }
    const std::vector<Touch>& ActiveTouches();

    // The pointers the UI sees this frame: the touches down now or lifted this frame, and the mouse once
    // it has been used (id -1).
    template <class F>
    void ForEachPointer(F&& visit) const;

    // Actions side.
    void AddMap(InputActionMap& map);
    void RemoveMap(InputActionMap& map);
    void AddAsset(InputActionAsset& asset);
    void RemoveAsset(InputActionAsset& asset);
    // Evaluates an enabled map's bindings whose controls are not at rest (enabling with a state check).
    void CheckInitialState(InputActionMap& map);

private:
    struct Slot {
        bool inProgress = false;
        int touchId = 0;
        std::int64_t endedFrame = -1;
        double startTime = 0;
        TouchPhase phase = TouchPhase::Began;
    };

    void BeginFrame();
    void OnPlatformEvent(const PlatformEvent& event);
    void Change(InputControl& control, const InputValue& value);
    void Commit();
    void Evaluate(InputActionMap& map, std::size_t resolvedIndex, const InputControl* changed);
    int FindSlot(int touchId) const;

    FrameLoop& loop_;
    PlatformEvents* events_;
    EventSubscription subscription_;
    SlotRegistration slot_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<Touchscreen> touchscreen_;
    std::unique_ptr<Gamepad> gamepad_;
    std::unique_ptr<Keyboard> keyboard_;
    std::vector<InputDevice*> devices_;
    std::array<Slot, Touchscreen::SlotCount> slots_{};
    bool mouseUsed_ = false;
    int enhancedTouch_ = 0;
    std::vector<Touch> activeTouches_;
    std::vector<InputControl*> changed_;
    std::vector<InputActionMap*> maps_;
    std::vector<InputActionMap*> mapsWalk_;
    std::vector<InputActionAsset*> assets_;
    std::vector<InputBindingCompositeContext::PartValue> partValues_;
    int committing_ = 0;
};

template <class F>
void InputSystem::ForEachPointer(F&& visit) const {
    const std::int64_t frame = Frame();
    for (int i = 0; i < Touchscreen::SlotCount; ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.inProgress || slot.endedFrame == frame) {
            visit(slot.touchId, touchscreen_->Touch(i).position->ReadVector2(), slot.inProgress);
        }
    }
    if (mouseUsed_) {
        visit(-1, mouse_->Position().ReadVector2(), mouse_->LeftButton().IsPressed());
    }
}

}  // namespace Kestrel::Engine
