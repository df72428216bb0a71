/*
 * Declares the owner of the game's input actions together with the interfaces through which other
 * code receives them. A ControlsMap holds the parsed asset, and its four accessors return small
 * views, one per action map, for enabling that map, reaching its actions and registering
 * receivers. Views store just a pointer to the ControlsMap, so they are cheap to create on demand
 * but must not outlive it. Receivers are borrowed too and have to be removed before they die.
 * Apart from Enabled, IsDisposed, Dispose and the static Json, members rely on the asset and are
 * meant for use before Dispose.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/IDisposable.h"
#include "platform/engine/input/InputActions.h"

namespace Kestrel::Input {

using Engine::InputAction;
using Engine::InputActionCallbackContext;

// Receivers of one map's callbacks: one operation per action, called when it starts, performs and
// is canceled.
class IJoystickMovementActions {
public:
    // Lets an owner delete a receiver through the interface. ControlsMap itself never deletes one.
    virtual ~IJoystickMovementActions() = default;
    virtual void OnMovement(InputActionCallbackContext& context) = 0;
};
// A receiver has to implement all four methods, as it is subscribed to the four buttons together
// and cannot register for just one.
class IJoystickButtonsActions {
public:
    virtual ~IJoystickButtonsActions() = default;
    // Bound to the gamepad's west button and the M key; South, North and East have N, V and B as
    // their keys.
    virtual void OnWest(InputActionCallbackContext& context) = 0;
    virtual void OnSouth(InputActionCallbackContext& context) = 0;
    virtual void OnNorth(InputActionCallbackContext& context) = 0;
    virtual void OnEast(InputActionCallbackContext& context) = 0;
};
class IPointerActions {
public:
    virtual ~IPointerActions() = default;
    // The mouse and touches 0 to 4 feed this one action, so calls may concern different pointers.
    // The bound composite has a pointerId part that identifies them.
    virtual void OnTouch(InputActionCallbackContext& context) = 0;
};
class IScreenTouchActions {
public:
    virtual ~IScreenTouchActions() = default;
    virtual void OnPosition(InputActionCallbackContext& context) = 0;
    virtual void OnDelta(InputActionCallbackContext& context) = 0;
};

// The game's input actions, from the built-in "ControlsMap" text: maps JoystickMovement,
// JoystickButtons, Pointer and ScreenTouch, schemes "Gamepad" and "Touchscreen". The "PointerInput"
// composite and the "ScreenNormalization" processor are registered before the text is read.
class ControlsMap final : public IDisposable {
    // Record of one receiver and what is needed to unsubscribe it.
    template <class Receiver>
    struct Registered {
        // Not owned, and never null in a stored entry.
        Receiver* receiver;
        // Three per action, in the order started, performed, canceled, with the actions in the
        // order given to AddReceiver.
        std::vector<EventSubscription> subscriptions;
    };

public:
    // The built-in asset text.
    static std::string_view Json();

    // A map or action missing from the text throws.
    ControlsMap();
    ~ControlsMap() override;
    // A copy would share the asset and hold subscription records for the same receivers. Deleting
    // the copy operations also rules out moving, so the address that views keep stays right.
    ControlsMap(const ControlsMap&) = delete;
    ControlsMap& operator=(const ControlsMap&) = delete;

    // View of one action map. As a nested class it may read the private members of ControlsMap,
    // and it has no state besides the pointer, so copies are interchangeable.
    class JoystickMovementActions {
    public:
        explicit JoystickMovementActions(ControlsMap& wrapper) : wrapper_(&wrapper) {}
        InputAction& Movement() const { return *wrapper_->m_JoystickMovement_Movement; }
        Engine::InputActionMap& Get() const { return *wrapper_->m_JoystickMovement; }
        // Switches this map alone, while ControlsMap::Enable acts on the whole asset.
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        // Adds to the receivers already present, whereas SetCallbacks replaces them. Null and
        // duplicates are ignored.
        void AddCallbacks(IJoystickMovementActions* instance) const;
        void RemoveCallbacks(IJoystickMovementActions* instance) const;
        void SetCallbacks(IJoystickMovementActions* instance) const;

    private:
        ControlsMap* wrapper_;
    };
    class JoystickButtonsActions {
    public:
        explicit JoystickButtonsActions(ControlsMap& wrapper) : wrapper_(&wrapper) {}
        InputAction& West() const { return *wrapper_->m_JoystickButtons_West; }
        InputAction& South() const { return *wrapper_->m_JoystickButtons_South; }
        InputAction& North() const { return *wrapper_->m_JoystickButtons_North; }
        InputAction& East() const { return *wrapper_->m_JoystickButtons_East; }
        Engine::InputActionMap& Get() const { return *wrapper_->m_JoystickButtons; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        void AddCallbacks(IJoystickButtonsActions* instance) const;
        // Does nothing if the receiver is not registered with this map.
        void RemoveCallbacks(IJoystickButtonsActions* instance) const;
        void SetCallbacks(IJoystickButtonsActions* instance) const;

    private:
        ControlsMap* wrapper_;
    };
    class PointerActions {
    public:
        explicit PointerActions(ControlsMap& wrapper) : wrapper_(&wrapper) {}
        InputAction& Touch() const { return *wrapper_->m_Pointer_Touch; }
        Engine::InputActionMap& Get() const { return *wrapper_->m_Pointer; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        void AddCallbacks(IPointerActions* instance) const;
        void RemoveCallbacks(IPointerActions* instance) const;
        // Null is allowed and just removes the present receivers.
        void SetCallbacks(IPointerActions* instance) const;

    private:
        ControlsMap* wrapper_;
    };
    class ScreenTouchActions {
    public:
        explicit ScreenTouchActions(ControlsMap& wrapper) : wrapper_(&wrapper) {}
        InputAction& Position() const { return *wrapper_->m_ScreenTouch_Position; }
        InputAction& Delta() const { return *wrapper_->m_ScreenTouch_Delta; }
        Engine::InputActionMap& Get() const { return *wrapper_->m_ScreenTouch; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        void AddCallbacks(IScreenTouchActions* instance) const;
        void RemoveCallbacks(IScreenTouchActions* instance) const;
        void SetCallbacks(IScreenTouchActions* instance) const;

    private:
        ControlsMap* wrapper_;
    };

    // Returns a fresh view by value on each call. Registrations made through it remain when the
    // view is gone.
    JoystickMovementActions JoystickMovement() { return JoystickMovementActions(*this); }
    JoystickButtonsActions JoystickButtons() { return JoystickButtonsActions(*this); }
    PointerActions Pointer() { return PointerActions(*this); }
    ScreenTouchActions ScreenTouch() { return ScreenTouchActions(*this); }

    Engine::InputActionAsset& asset() const { return *asset_; }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    // Tests for null first, so it can be asked after Dispose and then answers false.
    bool Enabled() const { return asset_ != nullptr && asset_->Enabled(); }
    const std::optional<Engine::InputBinding>& bindingMask() const { return asset_->BindingMask(); }
    void SetBindingMask(std::optional<Engine::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<Engine::InputDevice*>>& devices() const { return asset_->Devices(); }
    void SetDevices(std::optional<std::vector<Engine::InputDevice*>> devices) {
        asset_->SetDevices(std::move(devices));
    }
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return asset_->ControlSchemes(); }
    std::vector<const Engine::InputBinding*> bindings() const;
    bool Contains(const InputAction& action) const { return asset_->Contains(action); }
    // By default a missing name does not throw, so check the result before using it; pass true to
    // get an exception instead.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(nameOrId, throwIfNotFound);
    }
    // The action is passed by reference so that the asset can fill it in; the returned number is
    // the asset's own, unchanged.
    int FindBinding(const Engine::InputBinding& bindingMask, InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }
    // Every action of every map, in order.
    std::vector<InputAction*> Actions() const;

    // Not const, because the first call stores the index it finds.
    const Engine::InputControlScheme& GamepadScheme();
    const Engine::InputControlScheme& TouchscreenScheme();

    // Destroys the asset; the map is gone afterwards.
    void Dispose() override;
    bool IsDisposed() const { return asset_ == nullptr; }

private:
    // Defined in the source file, so these two templates can be used only from there.
    template <class Receiver, class Entry>
    static void AddReceiver(std::vector<Registered<Receiver>>& list, Receiver* instance,
                            std::initializer_list<Entry> actions);
    template <class Receiver>
    static void RemoveReceiver(std::vector<Registered<Receiver>>& list, Receiver* instance,
                               std::initializer_list<InputAction*> actions);

    // Owns the maps and actions that the raw pointers below refer to. Null means disposed.
    std::shared_ptr<Engine::InputActionAsset> asset_;
    // This and the following map and action pointers are set once in the constructor and borrowed
    // from asset_.
    Engine::InputActionMap* m_JoystickMovement = nullptr;
    InputAction* m_JoystickMovement_Movement = nullptr;
    Engine::InputActionMap* m_JoystickButtons = nullptr;
    InputAction* m_JoystickButtons_West = nullptr;
    InputAction* m_JoystickButtons_South = nullptr;
    InputAction* m_JoystickButtons_North = nullptr;
    InputAction* m_JoystickButtons_East = nullptr;
    Engine::InputActionMap* m_Pointer = nullptr;
    InputAction* m_Pointer_Touch = nullptr;
    Engine::InputActionMap* m_ScreenTouch = nullptr;
    InputAction* m_ScreenTouch_Position = nullptr;
    InputAction* m_ScreenTouch_Delta = nullptr;
    // One list per map, in order of registration. Views of the same map share it.
    std::vector<Registered<IJoystickMovementActions>> m_JoystickMovementActionsCallbackInterfaces;
    std::vector<Registered<IJoystickButtonsActions>> m_JoystickButtonsActionsCallbackInterfaces;
    std::vector<Registered<IPointerActions>> m_PointerActionsCallbackInterfaces;
    std::vector<Registered<IScreenTouchActions>> m_ScreenTouchActionsCallbackInterfaces;
    // -1 until the first call of the matching getter.
    int m_GamepadSchemeIndex = -1;
    int m_TouchscreenSchemeIndex = -1;
};

}  // namespace Kestrel::Input
