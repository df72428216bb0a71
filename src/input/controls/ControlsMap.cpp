/*
 * Builds the game's input actions from a built-in JSON text and connects receiver objects to them.
 * The constructor parses the text and keeps raw pointers to its maps and actions, which the view
 * classes then hand out. Registration in the four views goes through two shared templates:
 * AddReceiver subscribes an object to three events per action and records the subscriptions in
 * order, and RemoveReceiver takes them back in that same order. The receiver lists belong to the
 * ControlsMap and not to the views, so two views of one map see the same registrations. Dispose
 * drops the lists and then the asset, which ends the life of the stored pointers as well.
 */
#include "input/controls/ControlsMap.h"

#include <algorithm>

#include "input/controls/InputSystemInstaller.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Input {

namespace {

// The input-actions asset of the game.
constexpr std::string_view controlsMapJson = R"json({
  "name": "ControlsMap",
  "maps": [
    {"name": "JoystickMovement",
     "actions": [{"name": "Movement", "type": "PassThrough", "expectedControlType": "Vector2"}],
     "bindings": [
       {"path": "<Gamepad>/leftStick", "action": "Movement", "groups": "Gamepad;Touchscreen"},
       {"name": "WASD", "path": "2DVector", "action": "Movement", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "up", "path": "<Keyboard>/w", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "down", "path": "<Keyboard>/s", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "left", "path": "<Keyboard>/a", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "right", "path": "<Keyboard>/d", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "KeyboardArrows", "path": "2DVector", "action": "Movement", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "up", "path": "<Keyboard>/upArrow", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "down", "path": "<Keyboard>/downArrow", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "left", "path": "<Keyboard>/leftArrow", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "right", "path": "<Keyboard>/rightArrow", "action": "Movement", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true}]},
    {"name": "JoystickButtons",
     "actions": [{"name": "West", "type": "Button", "expectedControlType": "Button"},
                 {"name": "South", "type": "Button", "expectedControlType": "Button"},
                 {"name": "North", "type": "Button", "expectedControlType": "Button"},
                 {"name": "East", "type": "Button", "expectedControlType": "Button"}],
     "bindings": [
       {"path": "<Gamepad>/buttonWest", "action": "West", "groups": "Gamepad;Touchscreen"},
       {"path": "<Keyboard>/m", "action": "West", "groups": "Gamepad;Touchscreen"},
       {"path": "<Gamepad>/buttonSouth", "action": "South", "groups": "Gamepad;Touchscreen"},
       {"path": "<Keyboard>/n", "action": "South", "groups": "Gamepad;Touchscreen"},
       {"path": "<Gamepad>/buttonNorth", "action": "North", "groups": "Gamepad;Touchscreen"},
       {"path": "<Keyboard>/v", "action": "North", "groups": "Gamepad;Touchscreen"},
       {"path": "<Gamepad>/buttonEast", "action": "East", "groups": "Gamepad;Touchscreen"},
       {"path": "<Keyboard>/b", "action": "East", "groups": "Gamepad;Touchscreen"}]},
    {"name": "Pointer",
     "actions": [{"name": "Touch", "type": "PassThrough", "expectedControlType": "", "initialStateCheck": true}],
     "bindings": [
       {"name": "Mouse", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Mouse>/pointerId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Mouse>/leftButton", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Mouse>/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Mouse>/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Mouse>/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "Touch_0", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Touchscreen>/touch0/touchId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Touchscreen>/touch0/press", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Touchscreen>/touch0/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Touchscreen>/touch0/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Touchscreen>/touch0/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "Touch_1", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Touchscreen>/touch1/touchId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Touchscreen>/touch1/press", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Touchscreen>/touch1/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Touchscreen>/touch1/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Touchscreen>/touch1/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "Touch_2", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Touchscreen>/touch2/touchId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Touchscreen>/touch2/press", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Touchscreen>/touch2/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Touchscreen>/touch2/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Touchscreen>/touch2/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "Touch_3", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Touchscreen>/touch3/touchId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Touchscreen>/touch3/press", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Touchscreen>/touch3/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Touchscreen>/touch3/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Touchscreen>/touch3/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "Touch_4", "path": "PointerInput", "action": "Touch", "groups": "Gamepad;Touchscreen", "isComposite": true},
       {"name": "pointerId", "path": "<Touchscreen>/touch4/touchId", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "isContact", "path": "<Touchscreen>/touch4/press", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "rawPosition", "path": "<Touchscreen>/touch4/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "isPartOfComposite": true},
       {"name": "normalizedPosition", "path": "<Touchscreen>/touch4/position", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true},
       {"name": "normalizedDeltaPosition", "path": "<Touchscreen>/touch4/delta", "action": "Touch", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization", "isPartOfComposite": true}]},
    {"name": "ScreenTouch",
     "actions": [{"name": "Position", "type": "PassThrough", "expectedControlType": "Vector2", "processors": "ScreenNormalization", "initialStateCheck": true},
                 {"name": "Delta", "type": "PassThrough", "expectedControlType": "Delta", "processors": "ScreenNormalization", "initialStateCheck": true}],
     "bindings": [
       {"path": "<Pointer>/position", "action": "Position", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization"},
       {"path": "<Pointer>/delta", "action": "Delta", "groups": "Gamepad;Touchscreen", "processors": "ScreenNormalization"}]}
  ],
  "controlSchemes": [
    {"name": "Gamepad", "bindingGroup": "Gamepad",
     "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false},
                 {"devicePath": "<Pointer>", "isOptional": true, "isOR": false}]},
    {"name": "Touchscreen", "bindingGroup": "Touchscreen", "devices": []}
  ]
})json";

}  // namespace

// The text is a constant with static storage, so the returned view stays valid for the whole run
// and no ControlsMap object is needed to read it. The map, action and scheme names in it have to
// agree with the names looked up by the constructor and the two scheme getters.
std::string_view ControlsMap::Json() {
    return controlsMapJson;
}

// Maps are looked up in the asset, but actions inside their own map, so an action name has to be
// unique only within its map. The true argument makes a missing name an exception here instead of
// a null pointer that a view would dereference later. If a lookup throws, the destructor does not
// run, but asset_ is already a complete member and releases its share by itself.
ControlsMap::ControlsMap() {
    // The order matters: parsing meets the composite and processor by name, so their registration
    // cannot wait until after FromJson.
    RegisterInputLayouts();
    asset_ = Engine::InputActionAsset::FromJson(controlsMapJson, "ControlsMap", "ControlsMap");
    m_JoystickMovement = asset_->FindActionMap("JoystickMovement", true);
    m_JoystickMovement_Movement = m_JoystickMovement->FindAction("Movement", true);
    m_JoystickButtons = asset_->FindActionMap("JoystickButtons", true);
    m_JoystickButtons_West = m_JoystickButtons->FindAction("West", true);
    m_JoystickButtons_South = m_JoystickButtons->FindAction("South", true);
    m_JoystickButtons_North = m_JoystickButtons->FindAction("North", true);
    m_JoystickButtons_East = m_JoystickButtons->FindAction("East", true);
    m_Pointer = asset_->FindActionMap("Pointer", true);
    m_Pointer_Touch = m_Pointer->FindAction("Touch", true);
    m_ScreenTouch = asset_->FindActionMap("ScreenTouch", true);
    m_ScreenTouch_Position = m_ScreenTouch->FindAction("Position", true);
    m_ScreenTouch_Delta = m_ScreenTouch->FindAction("Delta", true);
}

// Covers owners that never call Dispose. After an explicit Dispose this second call finds asset_
// null and returns at once.
ControlsMap::~ControlsMap() {
    Dispose();
}

// May be called more than once. Receivers are neither deleted nor told; only the records of them
// are dropped. The map and action pointers are not set to null, so a null asset_ is the one mark
// of the disposed state, and views must not be used after this.
void ControlsMap::Dispose() {
    if (!asset_) {
        return;
    }
    // Callbacks go with the actions.
    m_JoystickMovementActionsCallbackInterfaces.clear();
    m_JoystickButtonsActionsCallbackInterfaces.clear();
    m_PointerActionsCallbackInterfaces.clear();
    m_ScreenTouchActionsCallbackInterfaces.clear();
    // This is what IsDisposed and Enabled look at, and what makes a repeated Dispose return early.
    asset_.reset();
}

// Flattens the bindings map by map, in the asset's order. A composite and its parts are separate
// entries in the text: WASD is one composite entry plus four parts, so JoystickMovement lists 1 +
// 5 + 5 = 11 entries. The result holds addresses and not copies, so it must not be kept past the
// asset's life. Needs an asset that has not been disposed.
std::vector<const Engine::InputBinding*> ControlsMap::bindings() const {
    std::vector<const Engine::InputBinding*> all;
    for (const auto& map : asset_->ActionMaps()) {
        for (const auto& binding : map->Bindings()) {
            all.push_back(&binding);
        }
    }
    return all;
}

// The pointers are borrowed from the maps, which keep ownership, so callers must not delete them
// or hold them past Dispose. With the built-in text the maps declare 1, 4, 1 and 2 actions, which
// makes 8 entries, starting with Movement and ending with Delta.
std::vector<InputAction*> ControlsMap::Actions() const {
    std::vector<InputAction*> all;
    for (const auto& map : asset_->ActionMaps()) {
        for (const auto& action : map->Actions()) {
            all.push_back(action.get());
        }
    }
    return all;
}

// The index is searched for on the first call and kept, with -1 meaning not looked up yet. The
// cached number relies on the asset's scheme list keeping its order afterwards. The returned
// reference points into that list and ends with it.
const Engine::InputControlScheme& ControlsMap::GamepadScheme() {
    if (m_GamepadSchemeIndex == -1) {
        m_GamepadSchemeIndex = asset_->FindControlSchemeIndex("Gamepad");
    }
    // If the index were still -1, the cast would turn it into the largest std::size_t value, and
    // at() would throw std::out_of_range rather than read outside the list.
    return asset_->ControlSchemes().at(static_cast<std::size_t>(m_GamepadSchemeIndex));
}

// Works like GamepadScheme but with its own cached index, so asking for one scheme does not
// resolve the other.
const Engine::InputControlScheme& ControlsMap::TouchscreenScheme() {
    if (m_TouchscreenSchemeIndex == -1) {
        m_TouchscreenSchemeIndex = asset_->FindControlSchemeIndex("Touchscreen");
    }
    return asset_->ControlSchemes().at(static_cast<std::size_t>(m_TouchscreenSchemeIndex));
}

// Shared body of the four AddCallbacks methods. Entry pairs an action with the receiver method
// that handles it. The order of the pairs fixes the order of the stored subscriptions, and
// RemoveReceiver depends on it. The templates can be defined here because their callers are in
// this same source file.
template <class Receiver, class Entry>
void ControlsMap::AddReceiver(std::vector<Registered<Receiver>>& list, Receiver* instance,
                              std::initializer_list<Entry> actions) {
    // A null receiver is ignored, which lets SetCallbacks(nullptr) simply clear a map. A receiver
    // already in the list is ignored too; otherwise it would be called twice for each event.
    // Identity is the address, and each map has its own list, so one object may be registered with
    // several maps.
    if (instance == nullptr ||
        std::any_of(list.begin(), list.end(), [instance](const auto& r) { return r.receiver == instance; })) {
        return;
    }
    Registered<Receiver> entry{instance, {}};
    for (const auto& [action, method] : actions) {
        // Captures the plain receiver pointer and the method pointer by value. The receiver is not
        // kept alive by this, so it has to be removed before it is destroyed while the asset still
        // exists.
        auto call = [instance, method](InputActionCallbackContext& context) { (instance->*method)(context); };
        // The same callable serves all three events, so the receiver gets one method call per
        // event and has only the context to tell them apart. Three subscriptions are stored per
        // action: the action at position i owns entries 3i, 3i + 1 and 3i + 2.
        entry.subscriptions.push_back(action->StartedEvent().Add(call));
        entry.subscriptions.push_back(action->PerformedEvent().Add(call));
        entry.subscriptions.push_back(action->CanceledEvent().Add(call));
    }
    list.push_back(std::move(entry));
}

// Undoes AddReceiver. The actions must be the same ones in the same order as when the receiver was
// added, because the stored subscriptions carry no note of the action or event they belong to.
template <class Receiver>
void ControlsMap::RemoveReceiver(std::vector<Registered<Receiver>>& list, Receiver* instance,
                                 std::initializer_list<InputAction*> actions) {
    const auto found =
        std::find_if(list.begin(), list.end(), [instance](const auto& r) { return r.receiver == instance; });
    // An unknown receiver is not an error. Null ends here as well, since AddReceiver never stores
    // it.
    if (found == list.end()) {
        return;
    }
    // Walks the subscriptions in step with the actions. For JoystickButtons, West uses 0 to 2,
    // South 3 to 5, North 6 to 8 and East 9 to 11. A different action order would hand a
    // subscription to the wrong event.
    std::size_t index = 0;
    for (InputAction* action : actions) {
        action->StartedEvent().Remove(found->subscriptions[index++]);
        action->PerformedEvent().Remove(found->subscriptions[index++]);
        action->CanceledEvent().Remove(found->subscriptions[index++]);
    }
    // Must come after the loop, which still reads the subscriptions through found. Erasing also
    // shortens the list, and the loops in SetCallbacks need that to end.
    list.erase(found);
}

namespace {
// Pointer to a receiver method with the signature that the callback interfaces share.
template <class Receiver>
using Handler = void (Receiver::*)(InputActionCallbackContext&);
// The element type that the AddCallbacks methods pass to AddReceiver, whose own template parameter
// happens to have the same name.
template <class Receiver>
using Entry = std::pair<InputAction*, Handler<Receiver>>;
}  // namespace

// Can be const although it changes a list: the view holds only a pointer, and the list belongs to
// the ControlsMap behind it.
void ControlsMap::JoystickMovementActions::AddCallbacks(IJoystickMovementActions* instance) const {
    using R = IJoystickMovementActions;
    // The template arguments are spelled out because the compiler cannot deduce the pair type from
    // a nested braced list. RemoveReceiver takes plain action pointers and needs no such help.
    AddReceiver<R, Entry<R>>(wrapper_->m_JoystickMovementActionsCallbackInterfaces, instance,
                             {{&Movement(), &R::OnMovement}});
}
void ControlsMap::JoystickMovementActions::RemoveCallbacks(IJoystickMovementActions* instance) const {
    RemoveReceiver(wrapper_->m_JoystickMovementActionsCallbackInterfaces, instance, {&Movement()});
}
// Makes instance the sole receiver of this map. Passing null leaves the map without receivers, and
// passing one that is already registered removes it and subscribes it afresh.
void ControlsMap::JoystickMovementActions::SetCallbacks(IJoystickMovementActions* instance) const {
    while (!wrapper_->m_JoystickMovementActionsCallbackInterfaces.empty()) {
        // The receiver pointer is copied into the argument before the call, so erasing the front
        // entry inside does not disturb it.
        RemoveCallbacks(wrapper_->m_JoystickMovementActionsCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

void ControlsMap::JoystickButtonsActions::AddCallbacks(IJoystickButtonsActions* instance) const {
    using R = IJoystickButtonsActions;
    // The order West, South, North, East has to stay the same as in RemoveCallbacks below. A new
    // button must be added to both lists at the same position.
    AddReceiver<R, Entry<R>>(wrapper_->m_JoystickButtonsActionsCallbackInterfaces, instance,
                             {{&West(), &R::OnWest}, {&South(), &R::OnSouth}, {&North(), &R::OnNorth},
                              {&East(), &R::OnEast}});
}
void ControlsMap::JoystickButtonsActions::RemoveCallbacks(IJoystickButtonsActions* instance) const {
    RemoveReceiver(wrapper_->m_JoystickButtonsActionsCallbackInterfaces, instance,
                   {&West(), &South(), &North(), &East()});
}
// Replaces all receivers of the button map; the other maps' lists are untouched.
void ControlsMap::JoystickButtonsActions::SetCallbacks(IJoystickButtonsActions* instance) const {
    while (!wrapper_->m_JoystickButtonsActionsCallbackInterfaces.empty()) {
        RemoveCallbacks(wrapper_->m_JoystickButtonsActionsCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

void ControlsMap::PointerActions::AddCallbacks(IPointerActions* instance) const {
    using R = IPointerActions;
    // One action means three subscriptions, even though the mouse and five touches are all bound
    // to it.
    AddReceiver<R, Entry<R>>(wrapper_->m_PointerActionsCallbackInterfaces, instance, {{&Touch(), &R::OnTouch}});
}
void ControlsMap::PointerActions::RemoveCallbacks(IPointerActions* instance) const {
    RemoveReceiver(wrapper_->m_PointerActionsCallbackInterfaces, instance, {&Touch()});
}
// Earlier receivers are unsubscribed first, so they get no further calls from this map once the
// new one is in place.
void ControlsMap::PointerActions::SetCallbacks(IPointerActions* instance) const {
    while (!wrapper_->m_PointerActionsCallbackInterfaces.empty()) {
        RemoveCallbacks(wrapper_->m_PointerActionsCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

void ControlsMap::ScreenTouchActions::AddCallbacks(IScreenTouchActions* instance) const {
    using R = IScreenTouchActions;
    // Position takes subscriptions 0 to 2 and Delta 3 to 5, and RemoveCallbacks has to name them
    // in this order.
    AddReceiver<R, Entry<R>>(wrapper_->m_ScreenTouchActionsCallbackInterfaces, instance,
                             {{&Position(), &R::OnPosition}, {&Delta(), &R::OnDelta}});
}
void ControlsMap::ScreenTouchActions::RemoveCallbacks(IScreenTouchActions* instance) const {
    RemoveReceiver(wrapper_->m_ScreenTouchActionsCallbackInterfaces, instance, {&Position(), &Delta()});
}
// Empties the list from the front, then adds instance unless it is null.
void ControlsMap::ScreenTouchActions::SetCallbacks(IScreenTouchActions* instance) const {
    while (!wrapper_->m_ScreenTouchActionsCallbackInterfaces.empty()) {
        RemoveCallbacks(wrapper_->m_ScreenTouchActionsCallbackInterfaces.front().receiver);
    }
    AddCallbacks(instance);
}

}  // namespace Kestrel::Input
