/*
 * Turns platform events and direct feeds into control values, and control changes into action
 * callbacks. Each feed writes controls through Change, which records them in changed_, and then
 * calls Commit, which finds the bindings that use them and runs Evaluate on each. Evaluate
 * computes the binding's value, weighs it against the action's other bindings and moves the action
 * through its phases. BeginFrame takes the same route to clear deltas and age touches. The records
 * in slots_ run parallel to the touchscreen's controls, so the two have to be updated together.
 */
#include "platform/engine/input/InputSystem.h"

#include <algorithm>
#include <exception>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputActions.h"

namespace Kestrel::Engine {

namespace {

// The phase control stores this integer while the slot keeps the enum. A phase outside the listed
// cases gives 0, the number BeginFrame also writes when it frees a slot.
int PhaseNumber(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return 1;
        case TouchPhase::Moved:
            return 2;
        case TouchPhase::Ended:
            return 3;
        case TouchPhase::Canceled:
            return 4;
        case TouchPhase::Stationary:
            return 5;
    }
    return 0;
}

}  // namespace

// Throws InvalidOperationException while enhanced touch is off. The list is the input system's
// reused buffer, so the next call overwrites it.
const std::vector<Touch>& Touch::ActiveTouches() {
    return Runtime::Current().GetInput().ActiveTouches();
}

void EnhancedTouchSupport::Enable() {
    Runtime::Current().GetInput().EnableEnhancedTouch();
}
void EnhancedTouchSupport::Disable() {
    Runtime::Current().GetInput().DisableEnhancedTouch();
}
bool EnhancedTouchSupport::Enabled() {
    return Runtime::Current().GetInput().EnhancedTouchEnabled();
}

// devices_ is filled from the four owning pointers, so it has to be declared after them in the
// class. Its order is also the order in which FindDevices and FindControls return matches.
InputSystem::InputSystem(FrameLoop& loop, PlatformEvents* events)
    : loop_(loop),
      events_(events),
      mouse_(std::make_unique<Mouse>(1)),
      touchscreen_(std::make_unique<Touchscreen>(2)),
      gamepad_(std::make_unique<Gamepad>(3)),
      keyboard_(std::make_unique<Keyboard>(4)),
      devices_{mouse_.get(), touchscreen_.get(), gamepad_.get(), keyboard_.get()} {
    // Without an event source the system still works, fed only through its own methods.
    if (events_ != nullptr) {
        subscription_ =
            events_->OnEvent().Add([this](const PlatformEvent& event) { OnPlatformEvent(event); });
    }
    slot_ = loop_.Register(FrameSlot::Input, [this] { BeginFrame(); });
}

// Assets may outlive the system, so they are detached here. The subscription goes first because
// its handler captures this.
InputSystem::~InputSystem() {
    if (events_ != nullptr) {
        events_->OnEvent().Remove(subscription_);
    }
    for (InputActionAsset* asset : assets_) {
        asset->system_ = nullptr;
        for (const auto& map : asset->maps_) {
            map->enabled_ = false;
            // The resolved bindings hold raw pointers to controls of the devices this object owns,
            // so they must not survive it. No canceled callbacks are raised on this path.
            map->resolved_.clear();
            for (const auto& action : map->actions_) {
                action->phase_ = InputActionPhase::Disabled;
                action->activeControl_ = nullptr;
            }
        }
    }
}

double InputSystem::CurrentTime() const {
    return loop_.Time().RealtimeSinceStartup();
}

std::int64_t InputSystem::Frame() const {
    return loop_.Time().FrameCount();
}

void InputSystem::FindDevices(std::string_view layout, std::vector<InputDevice*>& out) const {
    out.clear();
    for (InputDevice* device : devices_) {
        if (device->IsA(layout)) {
            out.push_back(device);
        }
    }
}

// Accepts "<Layout>/control", which matches by IsA, and "/Device/control", which matches the exact
// device name. Each device adds at most one control, so "<Pointer>/press" gives the mouse's left
// button and then touch0's press. A null among means every device, while an empty list means none.
// A path of another form leaves out empty.
void InputSystem::FindControls(std::string_view path, std::vector<InputControl*>& out,
                               const std::vector<InputDevice*>* among) const {
    out.clear();
    std::string_view layout;
    std::string_view rest;
    bool byName = false;
    if (path.starts_with("<")) {
        const auto close = path.find('>');
        if (close == std::string_view::npos) {
            return;
        }
        // For "<Pointer>/press" the '>' is at index 8, so the layout is the 7 characters from
        // index 1 and the rest is "/press", whose slash is dropped below.
        layout = path.substr(1, close - 1);
        rest = path.substr(close + 1);
    } else if (path.starts_with("/")) {
        // The search starts at 1 to pass the leading slash. "/Gamepad/dpad/up" splits at index 8
        // into "Gamepad" and "/dpad/up", so later slashes stay in the control path.
        const auto slash = path.find('/', 1);
        layout = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
        byName = true;
    } else {
        return;
    }
    if (rest.starts_with("/")) {
        rest.remove_prefix(1);
    }
    for (InputDevice* device : devices_) {
        if (among != nullptr && std::find(among->begin(), among->end(), device) == among->end()) {
            continue;
        }
        if (byName ? device->Name() != layout : !device->IsA(layout)) {
            continue;
        }
        if (InputControl* control = device->FindControl(rest)) {
            out.push_back(control);
        }
    }
}

// Frame step for state that lasts one frame. All changes are gathered first and committed once, so
// actions see every slot already updated.
void InputSystem::BeginFrame() {
    const std::int64_t frame = Frame();
    for (int i = 0; i < Touchscreen::SlotCount; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        const auto& controls = touchscreen_->Touch(i);
        // A touch that ended in frame 7 keeps its slot and its final phase for the rest of frame
        // 7. Frame 8 sets endedFrame to -1, which makes the slot free again.
        if (!slot.inProgress && slot.endedFrame >= 0 && slot.endedFrame < frame) {
            slot.endedFrame = -1;
            Change(*controls.phase, InputValue(0));
        }
        if (!controls.delta->IsDefault()) {
            Change(*controls.delta, InputValue(Vector2{}));
        }
        // A finger that sends no further event is reported as stationary from here on; the next
        // move sets Moved again.
        if (slot.inProgress && (slot.phase == TouchPhase::Began || slot.phase == TouchPhase::Moved)) {
            slot.phase = TouchPhase::Stationary;
            Change(*controls.phase, InputValue(PhaseNumber(TouchPhase::Stationary)));
        }
    }
    if (!mouse_->Delta().IsDefault()) {
        Change(mouse_->Delta(), InputValue(Vector2{}));
    }
    Commit();
}

void InputSystem::OnPlatformEvent(const PlatformEvent& event) {
    if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        TouchChanged(touch->touchId, touch->phase, {touch->x, touch->y});
    } else if (const auto* stick = std::get_if<StickEvent>(&event)) {
        StickMoved(stick->stick, {stick->x, stick->y});
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (!KeyChanged(key->key, key->pressed)) {
            Debug::LogWarning("Input: no keyboard key or gamepad button is named \"" + key->key + "\"");
        }
    }
}

// Only touches in progress count, so a platform id that is used again after a lift does not find
// the old slot.
int InputSystem::FindSlot(int touchId) const {
    for (int i = 0; i < Touchscreen::SlotCount; ++i) {
        if (slots_[static_cast<std::size_t>(i)].inProgress &&
            slots_[static_cast<std::size_t>(i)].touchId == touchId) {
            return i;
        }
    }
    return -1;
}

// Maps a platform touch id to one of the ten slots and writes its controls as one batch. An
// unknown id that begins, moves or stays still opens a slot and is reported as Began. A finger
// dropped because every slot was taken can therefore still enter later, with its next move.
void InputSystem::TouchChanged(int touchId, TouchPhase phase, Vector2 position) {
    int index = FindSlot(touchId);
    if (index < 0 && phase != TouchPhase::Began && phase != TouchPhase::Moved &&
        phase != TouchPhase::Stationary) {
        return;  // a lift of a finger that was never down
    }
    if (index < 0) {
        for (int i = 0; i < Touchscreen::SlotCount && index < 0; ++i) {
            const Slot& slot = slots_[static_cast<std::size_t>(i)];
            // endedFrame must be negative as well: a touch that has just ended holds its slot
            // until BeginFrame frees it, so its last phase is not overwritten within the same
            // frame.
            if (!slot.inProgress && slot.endedFrame < 0) {
                index = i;
            }
        }
        if (index < 0) {
            return;  // every slot is taken
        }
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        // The record is complete before Commit, so callbacks that ask for the active touches
        // already find this one.
        slot = Slot{true, touchId, -1, CurrentTime(), TouchPhase::Began};
        const auto& controls = touchscreen_->Touch(index);
        Change(*controls.touchId, InputValue(touchId));
        Change(*controls.position, InputValue(position));
        Change(*controls.startPosition, InputValue(position));
        Change(*controls.delta, InputValue(Vector2{}));
        Change(*controls.phase, InputValue(PhaseNumber(TouchPhase::Began)));
        Change(*controls.press, InputValue(1.0f));
        Commit();
        return;
    }
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    const auto& controls = touchscreen_->Touch(index);
    // Read before the position is overwritten, since the delta is measured from it.
    const Vector2 previous = controls.position->ReadVector2();
    // Adds to the delta instead of replacing it, because several moves can arrive between two
    // BeginFrame calls: x going 10, 14, 20 gives 4 + 6 = 10.
    Change(*controls.delta, InputValue(controls.delta->ReadVector2() + (position - previous)));
    Change(*controls.position, InputValue(position));
    // A second Began for a finger already down counts as a move, so the touch does not start
    // twice.
    slot.phase = phase == TouchPhase::Began ? TouchPhase::Moved : phase;
    Change(*controls.phase, InputValue(PhaseNumber(slot.phase)));
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        slot.inProgress = false;
        // Keeps the touch visible to ActiveTouches for the current frame and the slot reserved
        // until a later one.
        slot.endedFrame = Frame();
        Change(*controls.press, InputValue(0.0f));
    }
    Commit();
}

// The delta sums up over the frame as for touches. Delta and position share one Commit, so a
// callback never sees one without the other.
void InputSystem::MouseMoved(Vector2 position) {
    mouseUsed_ = true;
    const Vector2 previous = mouse_->Position().ReadVector2();
    Change(mouse_->Delta(), InputValue(mouse_->Delta().ReadVector2() + (position - previous)));
    Change(mouse_->Position(), InputValue(position));
    Commit();
}

void InputSystem::MouseButton(bool pressed) {
    mouseUsed_ = true;
    Change(mouse_->LeftButton(), InputValue(pressed ? 1.0f : 0.0f));
    Commit();
}

// Any name other than "right" goes to the left stick.
void InputSystem::StickMoved(std::string_view stick, Vector2 value) {
    Change(stick == "right" ? gamepad_->RightStick() : gamepad_->LeftStick(), InputValue(value));
    Commit();
}

// The keyboard is searched first, then the gamepad, so a name present on both would go to the
// keyboard. Returns whether the name was found, not whether the value changed: a repeated press
// returns true and raises nothing.
bool InputSystem::KeyChanged(std::string_view key, bool pressed) {
    InputControl* control = keyboard_->FindControl(key);
    if (control == nullptr) {
        control = gamepad_->FindControl(key);
        // Rejects names such as "leftStick", whose control holds a Vector2 and must not be given a
        // float.
        if (control != nullptr && control->Kind() != InputControlKind::Button) {
            control = nullptr;
        }
    }
    if (control == nullptr) {
        return false;
    }
    Change(*control, InputValue(pressed ? 1.0f : 0.0f));
    Commit();
    return true;
}

// Writes the control only. Setting a touch control this way leaves slots_ untouched, so
// ActiveTouches does not report it as a touch.
void InputSystem::SetControl(InputControl& control, const InputValue& value) {
    Change(control, value);
    Commit();
}

// Rebuilds the list from the slots on each call, in slot order, and returns a reference to a
// shared buffer. Callers that need the touches past the next call have to copy them.
const std::vector<Touch>& InputSystem::ActiveTouches() {
    if (!EnhancedTouchEnabled()) {
        throw InvalidOperationException(
            "Enhanced touch support is not enabled; call EnhancedTouchSupport::Enable() first");
    }
    activeTouches_.clear();
    const std::int64_t frame = Frame();
    for (int i = 0; i < Touchscreen::SlotCount; ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        // Touches that ended in this very frame are still listed, so a caller that polls once a
        // frame can see Ended or Canceled.
        if (!slot.inProgress && slot.endedFrame != frame) {
            continue;
        }
        const auto& controls = touchscreen_->Touch(i);
        Touch touch;
        touch.touchId = slot.touchId;
        touch.slot = i;
        touch.phase = slot.phase;
        touch.screenPosition = controls.position->ReadVector2();
        touch.startScreenPosition = controls.startPosition->ReadVector2();
        touch.delta = controls.delta->ReadVector2();
        touch.startTime = slot.startTime;
        touch.time = CurrentTime();
        activeTouches_.push_back(touch);
    }
    return activeTouches_;
}

// Stores the value at once but leaves the callbacks to Commit. An equal value is dropped here, so
// repeated events do not trigger actions.
void InputSystem::Change(InputControl& control, const InputValue& value) {
    if (control.Value() == value) {
        return;
    }
    control.SetValue(value);
    if (std::find(changed_.begin(), changed_.end(), &control) == changed_.end()) {
        changed_.push_back(&control);
    }
}

// Delivers the gathered changes to the enabled maps in passes: mark the bindings that use a
// changed control, clear the list, then evaluate the marked ones. A pass repeats while callbacks
// have fed new changes.
void InputSystem::Commit() {
    // A callback that feeds a control ends up here again. The nested call returns, and the outer
    // loop picks the change up in its next pass, so evaluations do not nest through Commit.
    if (changed_.empty() || committing_ > 0) {
        return;
    }
    ++committing_;
    // Callbacks may enable or disable maps and feed controls: walk a copy, take new changes after.
    while (!changed_.empty()) {
        mapsWalk_ = maps_;
        for (InputActionMap* map : mapsWalk_) {
            if (std::find(maps_.begin(), maps_.end(), map) == maps_.end()) {
                continue;
            }
            for (auto& resolved : map->resolved_) {
                resolved.dirty = false;
                resolved.changed = nullptr;
                const auto touches = [&](const std::vector<InputControl*>& controls) {
                    for (InputControl* control : controls) {
                        if (std::find(changed_.begin(), changed_.end(), control) != changed_.end()) {
                            resolved.dirty = true;
                            // The first changed control in the binding's own order is kept and
                            // passed to Evaluate, even when several changed.
                            resolved.changed = control;
                            return;
                        }
                    }
                };
                touches(resolved.controls);
                for (const auto& part : resolved.parts) {
                    if (!resolved.dirty) {
                        touches(part.controls);
                    }
                }
            }
        }
        // Cleared after the marking and before any callback runs, so whatever callbacks add
        // belongs to the next pass and is not lost.
        changed_.clear();
        for (InputActionMap* map : mapsWalk_) {
            for (std::size_t i = 0; i < map->resolved_.size(); ++i) {
                if (std::find(maps_.begin(), maps_.end(), map) == maps_.end()) {
                    break;
                }
                if (map->resolved_[i].dirty) {
                    map->resolved_[i].dirty = false;
                    // One failing processor or callback must not stop the other actions. An
                    // exception that escaped would also skip the decrement below, and each later
                    // Commit would then return early.
                    try {
                        Evaluate(*map, i, map->resolved_[i].changed);
                    } catch (...) {
                        Debug::LogException(std::current_exception());
                    }
                }
            }
        }
    }
    --committing_;
}

// Evaluates bindings whose controls are already away from rest, without waiting for a change, so a
// stick held over takes effect. Value actions take part, and others only with initialStateCheck_
// set.
void InputSystem::CheckInitialState(InputActionMap& map) {
    for (std::size_t i = 0; i < map.resolved_.size(); ++i) {
        auto& resolved = map.resolved_[i];
        InputAction& action = *resolved.action;
        if (action.type_ != InputActionType::Value && !action.initialStateCheck_) {
            continue;
        }
        // The last control away from rest wins, with composite parts looked at after plain
        // controls.
        const InputControl* actuated = nullptr;
        for (InputControl* control : resolved.controls) {
            if (!control->IsDefault()) {
                actuated = control;
            }
        }
        for (const auto& part : resolved.parts) {
            for (InputControl* control : part.controls) {
                if (!control->IsDefault()) {
                    actuated = control;
                }
            }
        }
        if (actuated != nullptr) {
            Evaluate(map, i, actuated);
        }
    }
}

// Computes one binding's value, with processors running in the order part, binding, action, and
// then drives the action from the strongest of its bindings in this map. The changed control may
// be null.
void InputSystem::Evaluate(InputActionMap& map, std::size_t index, const InputControl* changed) {
    auto& resolved = map.resolved_[index];
    InputAction& action = *resolved.action;
    // An earlier callback in the same pass may have disabled the action after its binding was
    // marked.
    if (action.phase_ == InputActionPhase::Disabled) {
        return;
    }
    // The binding's value.
    InputValue value;
    const InputControl* control = changed;
    if (resolved.composite) {
        // partValues_ is a shared scratch buffer. The context built on it is used only for
        // ReadValue, before any callback can start another evaluation.
        partValues_.clear();
        for (const auto& part : resolved.parts) {
            for (InputControl* partControl : part.controls) {
                InputValue partValue = partControl->Value();
                for (const auto& processor : part.processors) {
                    processor->Process(partValue, partControl);
                }
                partValues_.push_back({part.number, partValue, partControl});
            }
        }
        const InputBindingCompositeContext context(partValues_);
        value = resolved.composite->ReadValue(context);
    } else {
        // PassThrough reports the control that changed. Other types take the control with the
        // largest magnitude: if one of two held buttons drops to 0 while the other stays at 1, the
        // value stays 1 and the action is not released. On a tie the changed control is kept.
        const InputControl* strongest = changed;
        if (action.type_ != InputActionType::PassThrough) {
            for (InputControl* candidate : resolved.controls) {
                if (strongest == nullptr || candidate->Magnitude() > strongest->Magnitude()) {
                    strongest = candidate;
                }
            }
        }
        control = strongest;
        value = strongest != nullptr ? strongest->Value() : InputValue();
    }
    for (const auto& processor : resolved.processors) {
        processor->Process(value, control);
    }
    for (const auto& processor : action.actionProcessors_) {
        processor->Process(value, control);
    }
    // Kept per binding, because later evaluations of the action's other bindings compare against
    // it.
    resolved.value = value;

    const double now = CurrentTime();
    const std::int64_t frame = Frame();
    // The context takes the start time as it is now but only the address of value_, so both have
    // to be set before each call.
    const auto call = [&](InputActionPhase phase, InputAction::Callback& callback) {
        InputActionCallbackContext context{&action, control, phase, now, action.startTime_, &action.value_};
        callback.Raise(context);
    };
    // No started or canceled here: each evaluation performs, even when the value returns to zero.
    if (action.type_ == InputActionType::PassThrough) {
        action.value_ = value;
        action.activeControl_ = control;
        action.phase_ = InputActionPhase::Performed;
        action.performedFrame_ = frame;
        action.startTime_ = now;
        call(InputActionPhase::Performed, action.performed_);
        return;
    }
    // Value and Button: the strongest binding of the action drives it.
    float best = -1;
    const InputActionMap::Resolved* strongest = nullptr;
    for (const auto& other : map.resolved_) {
        // Bindings without a value yet are skipped. The search starts at -1, so a binding at
        // magnitude 0 still counts, and on a tie the earlier binding stays.
        if (other.action == &action && !other.value.Empty() && other.value.Magnitude() > best) {
            best = other.value.Magnitude();
            strongest = &other;
        }
    }
    const InputValue& driven = strongest != nullptr ? strongest->value : value;
    const float magnitude = driven.Magnitude();
    const bool active =
        action.phase_ == InputActionPhase::Started || action.phase_ == InputActionPhase::Performed;
    if (action.type_ == InputActionType::Button) {
        // A press runs Started and Performed in one evaluation, and the phase stays Performed
        // while the button is held.
        if (!active && magnitude >= InputControl::PressPoint) {
            action.value_ = driven;
            action.activeControl_ = control;
            action.startTime_ = now;
            action.phase_ = InputActionPhase::Started;
            call(InputActionPhase::Started, action.started_);
            action.phase_ = InputActionPhase::Performed;
            action.performedFrame_ = frame;
            action.pressedFrame_ = frame;
            call(InputActionPhase::Performed, action.performed_);
        } else if (active && magnitude < InputControl::PressPoint * 0.75f) {
            // Release needs less than 0.5 * 0.75 = 0.375, not just less than 0.5, so a trigger
            // that wavers does not flicker. After a press, 0.45 only updates the value, while 0.37
            // cancels.
            action.value_ = driven;
            action.activeControl_ = control;
            action.phase_ = InputActionPhase::Canceled;
            action.releasedFrame_ = frame;
            call(InputActionPhase::Canceled, action.canceled_);
            action.phase_ = InputActionPhase::Waiting;
            action.activeControl_ = nullptr;
        } else {
            action.value_ = driven;
        }
        return;
    }
    if (magnitude > 0) {
        // The first actuation performs even if the stored value happens to be equal already. After
        // that only a real change does.
        const bool changedValue = !(action.value_ == driven) || !active;
        action.value_ = driven;
        action.activeControl_ = control;
        if (!active) {
            action.startTime_ = now;
            action.phase_ = InputActionPhase::Started;
            call(InputActionPhase::Started, action.started_);
        }
        if (changedValue) {
            action.phase_ = InputActionPhase::Performed;
            action.performedFrame_ = frame;
            call(InputActionPhase::Performed, action.performed_);
            // Going back to Started keeps the action active between changes. A stick moving 0,
            // 0.5, 0.8, 0 raises started and performed, then performed, then canceled.
            action.phase_ = InputActionPhase::Started;
        }
    } else if (active) {
        action.value_ = driven;
        action.phase_ = InputActionPhase::Canceled;
        call(InputActionPhase::Canceled, action.canceled_);
        action.phase_ = InputActionPhase::Waiting;
        // Cleared only after the callback, so canceled listeners can still read which control was
        // involved.
        action.activeControl_ = nullptr;
    }
}

void InputSystem::AddMap(InputActionMap& map) {
    // A map comes here only when it is enabled and leaves when it is disabled, so it is never here
    // twice; looking for it first made enabling many maps quadratic.
    maps_.push_back(&map);
}

// May run from a callback: Commit walks its own copy, so shrinking maps_ does not disturb that
// loop.
void InputSystem::RemoveMap(InputActionMap& map) {
    std::erase(maps_, &map);
}

// The pointer is not owned. The asset has to be removed before it is destroyed, because the
// destructor writes to each one still listed.
void InputSystem::AddAsset(InputActionAsset& asset) {
    assets_.push_back(&asset);
}

// Also drops the asset's maps from the enabled list, so Commit no longer reaches them. The maps'
// own state is left as it is.
void InputSystem::RemoveAsset(InputActionAsset& asset) {
    std::erase(assets_, &asset);
    std::erase_if(maps_, [&](const InputActionMap* map) { return map->asset_ == &asset; });
}

}  // namespace Kestrel::Engine
