#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/AsciiText.h"
#include "platform/base/Event.h"
#include "platform/engine/input/InputComposites.h"
#include "platform/engine/input/InputValue.h"

namespace Kestrel::Engine {

class InputAction;
class InputActionAsset;
class InputActionMap;
class InputControl;
class InputDevice;
class InputSystem;

enum class InputActionType : std::uint8_t { Value, Button, PassThrough };
enum class InputActionPhase : std::uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// One binding of an action: a control path ("<Gamepad>/leftStick", "<Touchscreen>/touch0/position"),
// or a composite ("2DVector") followed by its parts. `groups` are the ";"-separated binding groups
// (control schemes) it belongs to.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // A mask that matches the bindings of one group.
    static InputBinding MaskByGroup(std::string_view group);
    // Whether `binding` has every field this mask sets (groups: one of them in common).
    bool Matches(const InputBinding& binding) const;
    bool InGroup(std::string_view group) const;
};

struct InputControlScheme {
    struct DeviceRequirement {
        std::string controlPath;
        bool isOptional = false;
        bool isOR = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> deviceRequirements;

    // Whether the devices fulfil the scheme's requirements.
    bool SupportsDevices(const std::vector<InputDevice*>& devices) const;
};

// What an action's callbacks get: the action, the control that caused the call, the phase, the time
// (the input system's time stamp: real seconds since start-up) and the value.
struct InputActionCallbackContext {
    InputAction* action = nullptr;
    const InputControl* control = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0;
    double startTime = 0;
    const InputValue* value = nullptr;

    template <class T>
    T ReadValue() const {
        return value != nullptr ? value->Read<T>() : T{};
    }
    bool ReadValueAsButton() const { return value != nullptr && value->Magnitude() >= 0.5f; }
    bool Started() const { return phase == InputActionPhase::Started; }
    bool Performed() const { return phase == InputActionPhase::Performed; }
    bool Canceled() const { return phase == InputActionPhase::Canceled; }
    double Duration() const { return time - startTime; }
};

// An action: bound to controls, it turns their changes into started, performed and canceled calls:
//  - Value: started and performed when its strongest bound control leaves its default, performed at
//    every change, canceled when back at the default;
//  - Button: started and performed when pressed past 0.5, canceled when released;
//  - PassThrough: performed at every change of any bound control (no conflict between them, no
//    started); canceled only when disabled.
// Callbacks run at once, while the input system takes in the device's event.
class InputAction {
public:
    using Callback = Event<InputActionCallbackContext&>;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    const std::string& Processors() const { return processors_; }
    bool InitialStateCheck() const { return initialStateCheck_; }
    InputActionMap& ActionMap() const { return *map_; }

    Callback& StartedEvent() { return started_; }
    Callback& PerformedEvent() { return performed_; }
    Callback& CanceledEvent() { return canceled_; }

    InputActionPhase Phase() const { return phase_; }
    bool Enabled() const;
    void Enable();
    void Disable();

    template <class T>
    T ReadValue() const {
        return value_.Read<T>();
    }
    const InputControl* ActiveControl() const { return activeControl_; }
    // Performed in this frame.
    bool Triggered() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool IsPressed() const { return value_.Magnitude() >= 0.5f; }
    // The bindings of this action, in the map's order (composites with their parts).
    std::vector<const InputBinding*> Bindings() const;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;
    friend class InputActionReader;

    std::string name_;
    std::string id_;
    InputActionType type_ = InputActionType::Value;
    std::string expectedControlType_;
    std::string processors_;
    std::string interactions_;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<std::shared_ptr<InputProcessor>> actionProcessors_;

    Callback started_;
    Callback performed_;
    Callback canceled_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    const InputControl* activeControl_ = nullptr;
    int drivingBinding_ = -1;
    double startTime_ = 0;
    std::int64_t performedFrame_ = -1;
    std::int64_t pressedFrame_ = -1;
    std::int64_t releasedFrame_ = -1;
};

// A named group of actions and their bindings, enabled and disabled together.
class InputActionMap {
public:
    InputActionMap() = default;
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset* Asset() const { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }
    // By name (case-insensitive) or id; null, or with throwIfNotFound ArgumentException naming it.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    bool Enabled() const { return enabled_; }
    void Enable();
    void Disable();

private:
    friend class InputActionAsset;
    friend class InputAction;
    friend class InputSystem;
    friend class InputActionReader;

    // A binding as it reaches controls: for a composite, its parts.
    struct Resolved {
        int binding = -1;
        InputAction* action = nullptr;
        std::vector<std::shared_ptr<InputProcessor>> processors;
        std::vector<InputControl*> controls;
        std::unique_ptr<InputBindingComposite> composite;
        struct Part {
            int number = 0;
            int binding = -1;
            std::vector<std::shared_ptr<InputProcessor>> processors;
            std::vector<InputControl*> controls;
        };
        std::vector<Part> parts;
        InputValue value;
        bool dirty = false;
        const InputControl* changed = nullptr;
    };

    void Resolve();
    // Without notify, no canceled calls (the asset is going away).
    void Disable(bool notify);
    void AddAction(std::unique_ptr<InputAction> action);

    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    // Positions in actions_, so that reading and resolving bindings stays linear.
    std::unordered_map<std::string, std::size_t, IgnoreCaseHash, IgnoreCaseEqual> actionsByName_;
    std::unordered_map<std::string, std::size_t, StringViewHash, std::equal_to<>> actionsById_;
    std::vector<InputBinding> bindings_;
    std::vector<Resolved> resolved_;
    bool enabled_ = false;
};

// The actions of a game: maps of actions with their bindings, and the control schemes. Read from the
// engine's JSON text of input actions (see assets/README.md); custom composites and processors must be
// registered before. It reaches the devices of the current runtime's input system while it lives.
class InputActionAsset {
public:
    static constexpr std::string_view AssetFolder = "input";

    // Disables its maps without calling their actions back.
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Throws FormatException naming the source and the field of the first mistake (an unknown
    // action, composite, part or processor included).
    static std::shared_ptr<InputActionAsset> FromJson(std::string_view text,
                                                      std::string_view source = "input actions",
                                                      std::string_view name = {});

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
    // -1 when there is none of that name.
    int FindControlSchemeIndex(std::string_view name) const;
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "map/action", or an action's name or id in any map.
    InputAction* FindAction(std::string_view path, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    // The index, among all bindings of the asset, of the first binding the mask matches (-1 for none),
    // and its action.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    bool Enabled() const;

    // Only bindings of the mask's groups reach controls; none: all do.
    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    // Only controls of these devices are bound; none: every device.
    const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);

    InputSystem* System() const { return system_; }

private:
    InputActionAsset() = default;
    friend class InputActionReader;
    friend class InputActionMap;
    friend class InputSystem;
    void Rebind();
    void AddMap(std::unique_ptr<InputActionMap> map);

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::unordered_map<std::string, std::size_t, IgnoreCaseHash, IgnoreCaseEqual> mapsByName_;
    std::unordered_map<std::string, std::size_t, StringViewHash, std::equal_to<>> mapsById_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<InputDevice*>> devices_;
    InputSystem* system_ = nullptr;
};

}  // namespace Kestrel::Engine
