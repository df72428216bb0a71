/*
 * Queues window opens and serves them from LateUpdate, one per frame, while closes start at once.
 * Queue picks the innermost nested manager and stores a closure there; Serve runs it, RunMain or
 * RunModal awaits the container, and the caller's task completes through a shared
 * CompletionSource. The pending flag, set by PendingUpdate around this manager's own opens and
 * closes, holds LateUpdate back. Once an opened window turns out to carry a manager, that one
 * becomes the nested manager until its OnClosed is raised.
 */
#include "ui/WindowManager.h"

#include <exception>

#include "platform/engine/objects/GameObject.h"
#include "ui/BaseWindow.h"
#include "ui/IWindowManagerObserver.h"
#include "ui/WindowContainer.h"

namespace Kestrel::Ui {

PendingUpdate::PendingUpdate(WindowManager& owner) : manager(&owner) {
    owner.pending = true;
}

PendingUpdate::~PendingUpdate() {
    Dispose();
}

void PendingUpdate::Dispose() {
    // The reference is tested because the manager may be destroyed while an awaited open or close
    // is still running. Resetting it afterwards makes a second Dispose, such as the destructor's
    // after an explicit call, do nothing.
    if (manager) {
        manager->pending = false;
    }
    manager.Reset();
}

WindowManager::WindowManager() {
    OnClosed.Add([] {});
}

WindowManager::~WindowManager() = default;

void WindowManager::Construct(std::shared_ptr<IWindowManagerObserver> windowManagerObserver) {
    observer = std::move(windowManagerObserver);
}

void WindowManager::Awake() {
    container = GetComponent<WindowContainer>();
    baseWindow = GetComponent<BaseWindow>();
    if (baseWindow) {
        // The window's reset is passed on as OnClosed, which is how an outer manager learns that
        // it must drop this one.
        resetSubscription = baseWindow->SubscribeOnReset([this] { OnClosed.Raise(); });
        hasResetSubscription = true;
    }
}

void WindowManager::OnEnable() {
    if (observer) {
        observer->Register(*this);
    }
}

void WindowManager::OnDisable() {
    if (observer) {
        observer->Unregister(*this);
    }
}

void WindowManager::OnDestroy() {
    if (hasResetSubscription && baseWindow) {
        baseWindow->UnsubscribeOnReset(resetSubscription);
    }
    hasResetSubscription = false;
    // Takes this manager's handler off the nested one, since that handler captures `this`.
    ForgetNested();
}

Engine::Transform* WindowManager::InstanceRoot() const {
    return container ? container->Root() : &GetTransform();
}

Task<void> WindowManager::Queue(WindowType type, std::shared_ptr<const WindowData> data, int priority,
                                bool modal) {
    // Walks down to the innermost nested manager, stopping before one that is being destroyed,
    // because a request stored there might never be served.
    WindowManager* target = this;
    bool moved = false;
    while (WindowManager* nested = target->nestedWindowManager.Get()) {
        if (nested->IsBeingDestroyed()) {
            break;
        }
        target = nested;
        moved = true;
    }
    // A modal request handed down to a nested manager loses its priority: one asked for with 5 is
    // stored there with 0 and waits behind earlier modal requests of priority 0 or more. Main
    // requests keep theirs.
    if (modal && moved) {
        priority = 0;
    }
    CompletionSource<void> source;
    // The closure holds a Ref instead of `this`, so a request can find out that its manager has
    // gone by the time it runs.
    Engine::Ref<WindowManager> owner(target);
    WindowRequest request;
    if (modal) {
        request = [owner, type, data, source]() { return RunModal(owner, type, data, source); };
    } else {
        request = [owner, type, data, source]() { return RunMain(owner, type, data, source); };
    }
    (modal ? target->modalRequests : target->mainRequests).push_back({priority, std::move(request)});
    return source.Task();
}

// Static, with its parameters taken by value, so the coroutine owns what it needs after the
// closure that started it has been destroyed in Serve. If the manager has gone, the task still
// completes, without opening anything.
Task<void> WindowManager::RunMain(Engine::Ref<WindowManager> manager, WindowType type,
                                  std::shared_ptr<const WindowData> data, CompletionSource<void> source) {
    try {
        if (manager) {
            auto open = manager->OpenSubwindowWithPending(type, std::move(data));
            co_await open;
        }
    } catch (...) {
        // The caller learns of the failure instead of waiting for ever.
        source.TrySetException(std::current_exception());
        co_return;
    }
    source.TrySetResult();
}

Task<void> WindowManager::RunModal(Engine::Ref<WindowManager> manager, WindowType type,
                                   std::shared_ptr<const WindowData> data, CompletionSource<void> source) {
    try {
        if (manager && manager->container) {
            // With an empty container the modal window opens like a main one, marking this manager
            // pending. Otherwise it opens in the container of the current top window, and this
            // manager's pending flag stays untouched.
            if (manager->container->IsEmpty()) {
                auto open = manager->OpenSubwindowWithPending(type, std::move(data));
                co_await open;
            } else if (BaseWindow* top = manager->container->CurrentWindow();
                       top != nullptr && top->Container()) {
                auto open = top->Container()->OpenSubwindow(type, std::move(data));
                co_await open;
            }
        }
    } catch (...) {
        source.TrySetException(std::current_exception());
        co_return;
    }
    source.TrySetResult();
}

Task<BaseWindow*> WindowManager::OpenSubwindowWithPending(WindowType type,
                                                          std::shared_ptr<const WindowData> data) {
    PendingUpdate pendingUpdate(*this);
    // Taken before the await: the manager may be destroyed while the window opens, and members may
    // be touched afterwards only if this reference still holds.
    Engine::Ref<WindowManager> self(this);
    if (!container) {
        throw InvalidOperationException("WindowManager " + Name() + " has no WindowContainer");
    }
    auto open = container->OpenSubwindow(type, std::move(data));
    BaseWindow* window = co_await open;
    if (window != nullptr && self && !window->IsDestroyed()) {
        self->TryPushNestedWindowManager(*window);
    }
    co_return window;
}

void WindowManager::TryPushNestedWindowManager(BaseWindow& window) {
    WindowManager* nested = window.GetComponent<WindowManager>();
    // A manager nested in itself would make the loops in Queue and CloseSubwindow run for ever.
    if (nested == nullptr || nested == this) {
        return;
    }
    // The previous nested manager must lose its handler first, as the subscription token is about
    // to be overwritten.
    ForgetNested();
    nestedWindowManager = nested;
    nestedSubscription = nested->OnClosed.Add([this] { OnNestedWindowManagerClosed(); });
}

void WindowManager::OnNestedWindowManagerClosed() {
    ForgetNested();
}

void WindowManager::ForgetNested() {
    if (WindowManager* nested = nestedWindowManager.Get()) {
        nested->OnClosed.Remove(nestedSubscription);
    }
    nestedWindowManager.Reset();
    nestedSubscription = {};
}

void WindowManager::LateUpdate() {
    if (pending) {
        return;
    }
    // Modal requests go first and do not wait for an empty container; a main request waits until
    // no modal one is queued and the container is empty.
    if (!modalRequests.empty()) {
        Serve(modalRequests);
    } else if (!mainRequests.empty() && container && container->IsEmpty()) {
        Serve(mainRequests);
    }
}

void WindowManager::Serve(std::vector<WindowOpenRequest>& queue) {
    // The first of the highest priority: what a stable sort by descending priority puts first,
    // without sorting (and allocating) every frame.
    auto best = queue.begin();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->Priority > best->Priority) {
            best = it;
        }
    }
    // Moved out and erased before the call, because running the request may queue another one and
    // so invalidate `best`.
    WindowRequest request = std::move(best->Request);
    queue.erase(best);
    auto run = request();
    run.Forget();
}

Task<void> WindowManager::CloseSubwindow(WindowType type, bool animated) {
    WindowManager* target = this;
    while (WindowManager* nested = target->nestedWindowManager.Get()) {
        // Goes down only while the next nested container has the window, so the close starts on
        // the last manager reached.
        if (nested->IsBeingDestroyed() || !nested->container || !nested->container->Has(type)) {
            break;
        }
        target = nested;
    }
    return CloseWithPending(Engine::Ref<WindowManager>(target), type, animated);
}

Task<void> WindowManager::CloseWithPending(Engine::Ref<WindowManager> manager, WindowType type,
                                           bool animated) {
    if (!manager || !manager->container) {
        co_return;
    }
    PendingUpdate pendingUpdate(*manager);
    auto close = manager->container->CloseSubwindow(type, animated);
    co_await close;
}

void WindowManager::CloseStackImmediate() {
    if (WindowManager* nested = nestedWindowManager.Get(); nested != nullptr && !nested->IsBeingDestroyed()) {
        nested->CloseStackImmediate();
        // Unsubscribed as well: a handler left behind would forget a later nested manager when
        // this one's window closes again.
        ForgetNested();
    }
    if (container) {
        container->CloseStackImmediate();
    }
}

bool WindowManager::Has(WindowType type) const {
    return container && container->Has(type);
}

bool WindowManager::IsEmpty() const {
    // Queued and running work counts as well, so a manager whose first window has not appeared yet
    // is not reported as empty.
    if (!mainRequests.empty() || !modalRequests.empty() || pending) {
        return false;
    }
    return !container || container->IsEmpty();
}

bool WindowManager::IsAnyFullscreen() const {
    return container && container->IsAnyFullscreen();
}

bool WindowManager::ShouldShowHud() const {
    return !container || container->ShouldShowHud();
}

}  // namespace Kestrel::Ui
