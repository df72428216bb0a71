#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// A finger on the touchscreen; positions are in screen pixels, origin at the bottom left.
struct TouchEvent {
    int touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0;
    float y = 0;
    friend bool operator==(const TouchEvent&, const TouchEvent&) = default;
};

// The left stick of a gamepad (or the on-screen joystick fed by it), each axis in -1..1.
struct StickEvent {
    std::string stick = "left";
    float x = 0;
    float y = 0;
    friend bool operator==(const StickEvent&, const StickEvent&) = default;
};

struct KeyEvent {
    std::string key;
    bool pressed = true;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct FocusEvent {
    bool hasFocus = true;
    friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

struct PauseEvent {
    bool paused = true;
    friend bool operator==(const PauseEvent&, const PauseEvent&) = default;
};

// Asks the application to reload from its boot scene, as a developer command would.
struct ReloadEvent {
    friend bool operator==(const ReloadEvent&, const ReloadEvent&) = default;
};

// Asks the application to quit.
struct QuitEvent {
    friend bool operator==(const QuitEvent&, const QuitEvent&) = default;
};

using PlatformEvent = std::variant<TouchEvent, StickEvent, KeyEvent, FocusEvent, PauseEvent, ReloadEvent, QuitEvent>;

// What the device tells the application, queued by the driver (script, signals) and delivered
// at the frame's PlatformEvents slot, in the order queued.
class PlatformEvents {
public:
    explicit PlatformEvents(FrameLoop& loop);

    void Enqueue(PlatformEvent event) { queued_.push_back(std::move(event)); }
    Event<const PlatformEvent&>& OnEvent() { return onEvent_; }

private:
    void Deliver();

    std::vector<PlatformEvent> queued_;
    std::vector<PlatformEvent> delivering_;
    Event<const PlatformEvent&> onEvent_;
    SlotRegistration registration_;
};

}  // namespace Kestrel::Engine
