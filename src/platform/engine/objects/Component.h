#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/Object.h"

namespace Kestrel::Engine {

class Collider;
class GameObject;
class Transform;

// A piece of behaviour or data on a game object. Subclasses override the callbacks they need; the
// engine calls them (the callbacks are private here so that no override calls the empty base).
//
// When the engine calls what, for a component of an object inside a loaded scene:
//  - Awake: once, the first time its object is active in the hierarchy (when the component is
//    added, when the scene is loaded or the template instantiated, or when a SetActive or SetParent
//    activates it), even if the component itself is disabled. Never on an object that was never active.
//  - OnEnable: right after its own Awake when it is enabled, and whenever it becomes enabled and
//    active again. For one activation the components of each object run Awake then OnEnable one
//    component after the other, objects parent first (depth first, children in sibling order);
//    every object of the activated tree is already active in the hierarchy when the first runs.
//  - Start: once, before its first FixedUpdate, Update or LateUpdate: at the beginning of the next
//    fixed step, update or late update pass after its first OnEnable, and only while enabled.
//  - FixedUpdate: every fixed step (the frame loop's Physics slot), before the trigger callbacks.
//  - Update: every frame (the ComponentUpdate slot); LateUpdate: every frame (ComponentLateUpdate).
//    Only for enabled components of active objects that have started; in the order in which they were
//    last enabled. A component enabled during a pass first runs in the next one.
//  - OnDisable: when it stops being enabled and active (disabled, object deactivated, destroyed),
//    parent first as for OnEnable.
//  - OnDestroy: when it or its object is destroyed (at the end of the frame for Destroy), after
//    OnDisable, only if it had awoken. The destroy token is cancelled first.
//  - OnTriggerEnter/Stay/Exit: from the fixed step, on every component of the collider's object,
//    enabled or not (as the engine does).
//  - OnApplicationFocus/OnApplicationPause/OnApplicationQuit: to enabled components of active objects.
//  - OnTransformParentChanged: to every component of an object whose parent changed (SetParent),
//    right after the change.
// A callback that throws is logged (Debug::LogException) and the engine goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;
    Runtime& OwnerRuntime() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy of a loaded scene: the callbacks are running.
    bool IsActiveAndEnabled() const { return live_; }

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shortcuts to the object's component queries.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const;
    template <class T>
    void GetComponents(std::vector<T*>& results) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& results, bool includeInactive = false) const;

protected:
    Component() = default;
    // For components that need none of the per-frame and application callbacks, called from their
    // constructor: they never enter the engine's lists.
    void DropAllMessages() { messages_ = 0; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Transform;
    friend class EngineObjectModel;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationFocus(bool hasFocus);
    virtual void OnApplicationPause(bool paused);
    virtual void OnApplicationQuit();
    virtual void OnTransformParentChanged() {}
    // For the engine's own components (colliders): around the enable and disable callbacks.
    virtual void OnEnableInternal() {}
    virtual void OnDisableInternal() {}
    // Transform cannot be disabled.
    virtual bool CanBeDisabled() const { return true; }

    // Callbacks that a class turns out not to override take the component off their list the first
    // time the engine calls them (the empty base runs and clears its bit).
    enum Message : std::uint32_t {
        FixedUpdateMessage = 1u << 0,
        UpdateMessage = 1u << 1,
        LateUpdateMessage = 1u << 2,
        FocusMessage = 1u << 3,
        PauseMessage = 1u << 4,
        QuitMessage = 1u << 5,
        AllMessages = (1u << 6) - 1,
    };
    void DropMessage(Message message);

    GameObject* gameObject_ = nullptr;
    std::uint32_t messages_ = AllMessages;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    std::int32_t fixedIndex_ = -1;
    std::int32_t updateIndex_ = -1;
    std::int32_t lateIndex_ = -1;
    std::int32_t startIndex_ = -1;
    std::int32_t applicationIndex_ = -1;
};

}  // namespace Kestrel::Engine

// The component queries above are defined with GameObject.
#include "platform/engine/objects/GameObject.h"
