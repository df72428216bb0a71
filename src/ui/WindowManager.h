#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "ui/IWindowsRoot.h"
#include "ui/WindowData.h"
#include "ui/WindowType.h"

namespace Kestrel::Ui {

class BaseWindow;
class IWindowManagerObserver;
class WindowContainer;
class WindowManager;

// The body of one queued open.
using WindowRequest = std::function<Task<void>()>;

struct WindowOpenRequest {
    int Priority = 0;
    WindowRequest Request;
};

// Marks its manager busy for as long as it lives.
class PendingUpdate {
public:
    explicit PendingUpdate(WindowManager& manager);
    ~PendingUpdate();
    PendingUpdate(const PendingUpdate&) = delete;
    PendingUpdate& operator=(const PendingUpdate&) = delete;
    void Dispose();

private:
    Engine::Ref<WindowManager> manager;
};

// The entry through which windows are opened and closed. Queues open requests (main and modal)
// and serves at most one per late frame: a modal one whenever no open or close of its own runs, a
// main one only when, besides, its container is empty. A window that carries a manager of its own
// takes the requests once it has opened.
class WindowManager final : public Engine::Component, public IWindowsRoot {
public:
    WindowManager();
    ~WindowManager() override;

    // The observer may be absent.
    using ConstructDependencies = Di::Inject<Di::Optional<IWindowManagerObserver>>;
    void Construct(std::shared_ptr<IWindowManagerObserver> windowManagerObserver);

    template <class T>
    Task<void> OpenSubwindow(std::shared_ptr<const WindowData> data, int priority = 0) {
        return Queue(WindowTypeOf<T>(), std::move(data), priority, false);
    }
    template <class T>
    Task<void> OpenSubwindow(int priority = 0) {
        return Queue(WindowTypeOf<T>(), nullptr, priority, false);
    }
    template <class T>
    Task<void> OpenModalSubwindow(std::shared_ptr<const WindowData> data, int priority = 0) {
        return Queue(WindowTypeOf<T>(), std::move(data), priority, true);
    }
    template <class T>
    Task<void> OpenModalSubwindow(int priority = 0) {
        return Queue(WindowTypeOf<T>(), nullptr, priority, true);
    }
    template <class T>
    Task<void> CloseSubwindow(bool animated = true) {
        return CloseSubwindow(WindowTypeOf<T>(), animated);
    }

    // Queues an open of `type` on the innermost nested manager.
    Task<void> Queue(WindowType type, std::shared_ptr<const WindowData> data, int priority, bool modal);
    // Not queued: starts at once.
    Task<void> CloseSubwindow(WindowType type, bool animated);
    void CloseStackImmediate();

    bool Has(WindowType type) const;
    bool IsEmpty() const;
    bool IsAnyFullscreen() const;
    bool ShouldShowHud() const;
    Engine::Transform* InstanceRoot() const override;
    WindowContainer* Container() const { return container.Get(); }
    WindowManager* NestedWindowManager() const { return nestedWindowManager.Get(); }
    bool IsPending() const { return pending; }

    // Raised when the window carrying this manager resets.
    Event<> OnClosed;

private:
    friend class PendingUpdate;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Serve(std::vector<WindowOpenRequest>& queue);
    Task<BaseWindow*> OpenSubwindowWithPending(WindowType type, std::shared_ptr<const WindowData> data);
    static Task<void> RunMain(Engine::Ref<WindowManager> manager, WindowType type,
                              std::shared_ptr<const WindowData> data, CompletionSource<void> source);
    static Task<void> RunModal(Engine::Ref<WindowManager> manager, WindowType type,
                               std::shared_ptr<const WindowData> data, CompletionSource<void> source);
    static Task<void> CloseWithPending(Engine::Ref<WindowManager> manager, WindowType type, bool animated);
    void TryPushNestedWindowManager(BaseWindow& window);
    void OnNestedWindowManagerClosed();
    void ForgetNested();

    std::vector<WindowOpenRequest> mainRequests;
    std::vector<WindowOpenRequest> modalRequests;
    Engine::Ref<WindowContainer> container;
    Engine::Ref<BaseWindow> baseWindow;
    std::shared_ptr<IWindowManagerObserver> observer;
    Engine::Ref<WindowManager> nestedWindowManager;
    EventSubscription nestedSubscription{};
    EventSubscription resetSubscription{};
    bool hasResetSubscription = false;
    bool pending = false;
};

}  // namespace Kestrel::Ui
