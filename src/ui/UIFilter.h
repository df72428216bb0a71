/*
 * Declares a raycaster that removes hits instead of adding them, and two interfaces through which
 * callers exempt objects from it. One interface fills a list that Unlock empties; the other,
 * reached through Persistent, fills a set that outlasts the lock. Lock and Unlock switch the flag
 * that decides whether the raycaster reports itself active.
 */
#pragma once

#include <unordered_set>
#include <vector>

#include "core/ILockable.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/engine/ui/EventSystem.h"

namespace Kestrel::Ui {

// Objects that stay clickable during the current lock.
class IUIFilter {
public:
    virtual ~IUIFilter() = default;
    virtual void AddAllowedObject(Engine::GameObject& object) = 0;
    virtual void RemoveAllowedObject(Engine::GameObject& object) = 0;
    virtual void ClearAllowedObjects() = 0;
    // True lets every hit through even during a lock, whatever the allowed objects are.
    virtual void AllowInteractiveObjects(bool value) = 0;
};

// Objects that stay clickable during every lock.
class IPersistentUIFilter {
public:
    virtual ~IPersistentUIFilter() = default;
    virtual void AddAllowedObject(Engine::GameObject& object) = 0;
    virtual void RemoveAllowedObject(Engine::GameObject& object) = 0;
};

// A raycaster that, while locked, takes out of the pointer's hits every hit whose object is not
// allowed. It re-registers every frame so that it runs after every other raycaster and sees all
// their hits.
class UIFilter final : public Engine::BaseRaycaster, public IUIFilter, public ILockable {
public:
    UIFilter();
    ~UIFilter() override;

    void Lock() override;
    void Unlock() override;
    bool IsLocked() const { return isActive; }

    void AddAllowedObject(Engine::GameObject& object) override;
    void RemoveAllowedObject(Engine::GameObject& object) override;
    void ClearAllowedObjects() override { allowedToClickObjects.clear(); }
    void AllowInteractiveObjects(bool value) override { shouldPassInteractiveObjects = value; }
    IPersistentUIFilter& Persistent() { return persistent; }

    void Raycast(const Engine::PointerEventData& eventData,
                 std::vector<Engine::RaycastResult>& results) override;
    Engine::Camera* EventCamera() const override { return nullptr; }
    // The largest 32-bit int, as for the render order below, so no other raycaster can rank above
    // this one; another can at most tie with it.
    int SortOrderPriority() const override { return 2147483647; }
    int RenderOrderPriority() const override { return 2147483647; }
    // Both conditions are needed: an enabled filter that is not locked still reports itself
    // inactive and so leaves the hits alone.
    bool IsActive() const override { return isActive && IsActiveAndEnabled(); }

private:
    // A separate object because both interfaces declare AddAllowedObject and RemoveAllowedObject
    // with the same signatures: if UIFilter inherited both, one override would serve the two and
    // the collections could not be told apart.
    class PersistentFilter final : public IPersistentUIFilter {
    public:
        explicit PersistentFilter(UIFilter& owner) : owner(owner) {}
        void AddAllowedObject(Engine::GameObject& object) override;
        void RemoveAllowedObject(Engine::GameObject& object) override;

    private:
        UIFilter& owner;
    };

    void Awake() override;
    void OnDestroy() override;
    static Task<void> ReRegister(UIFilter* filter, CancellationToken token);
    bool IsAllowed(const Engine::GameObject* object) const;

    bool isActive = false;
    // May hold the same object several times, once for each time it was added.
    std::vector<Engine::GameObject*> allowedToClickObjects;
    std::unordered_set<const Engine::GameObject*> persistentAllowedToClickObjects;
    // Written only by AllowInteractiveObjects; neither Lock nor Unlock resets it.
    bool shouldPassInteractiveObjects = false;
    // Holds a reference back to this filter, so it must not be used after the filter is gone.
    PersistentFilter persistent{*this};
    CancellationToken destroyToken;
    ReloadableCancellationTokenSource reloadableCancellationTokenSource{false};
};

}  // namespace Kestrel::Ui
