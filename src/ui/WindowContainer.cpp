/*
 * Runs a stack of windows through coroutines that may overlap on one entry. Opening finds or
 * creates an entry, pushes it on top with a higher sorting order, passes the data and awaits the
 * window's opening; closing takes the entry off, resumes what lay below and then awaits the
 * window's closing. The entry's cancellation source settles overlaps: the later operation cancels
 * the earlier token, waits a frame and goes on. A window may be destroyed while its entry remains,
 * so the walks over the stack skip entries with an empty reference.
 */
#include "ui/WindowContainer.h"

#include <algorithm>
#include <exception>

#include "core/IInputLocker.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "ui/BaseWindow.h"
#include "ui/IWindowsEventBus.h"
#include "ui/WindowFactory.h"

namespace Kestrel::Ui {
namespace {

// Releases an input lock when the operation ends, on every path.
struct InputHold {
    std::shared_ptr<IDisposable> hold;
    explicit InputHold(IInputLocker* locker) : hold(locker != nullptr ? locker->LockInput() : nullptr) {}
    ~InputHold() {
        if (hold) {
            hold->Dispose();
        }
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

}  // namespace

std::shared_ptr<StackEntry> StackEntry::Create(BaseWindow& window) {
    auto entry = std::make_shared<StackEntry>();
    entry->Window = &window;
    // typeid of the reference gives the run-time class, so the entry can be found by its concrete
    // type even when the caller only had a BaseWindow.
    entry->Type = &typeid(window);
    return entry;
}

void WindowContainer::DeclareFields(Engine::FieldList<WindowContainer>& fields) {
    fields.Add("root", &WindowContainer::root);
}

WindowContainer::WindowContainer() {
    DropAllMessages();
}

WindowContainer::~WindowContainer() {
    for (auto& entry : openStack) {
        entry->Dispose();
    }
}

void WindowContainer::Construct(std::shared_ptr<WindowFactory> factory, std::shared_ptr<IInputLocker> locker,
                                std::shared_ptr<IWindowsEventBus> bus) {
    windowFactory = std::move(factory);
    inputLocker = std::move(locker);
    eventBus = std::move(bus);
}

void WindowContainer::Awake() {
    mainWindow = GetComponent<BaseWindow>();
    // Without an assigned root the container's own transform serves; Root() repeats the fallback
    // for calls made before Awake.
    if (!root) {
        root = &GetTransform();
    }
}

Engine::Transform* WindowContainer::Root() const {
    return root ? root.Get() : &GetTransform();
}

std::shared_ptr<StackEntry> WindowContainer::TryFetchEntry(WindowType type) const {
    // Searched from the top, so the upper entry wins if a type is in the stack twice.
    for (auto it = openStack.rbegin(); it != openStack.rend(); ++it) {
        if (SameType((*it)->Type, type)) {
            return *it;
        }
    }
    return nullptr;
}

// Reuses an entry of the type that is already in the stack, so opening it again raises the same
// window. The entry is pushed before the window starts to open, which lets a later operation find
// it and take over.
Task<std::shared_ptr<StackEntry>> WindowContainer::ObtainAndPushWindow(WindowType type) {
    std::shared_ptr<StackEntry> entry = TryFetchEntry(type);
    if (!entry) {
        if (!windowFactory) {
            throw InvalidOperationException("WindowContainer " + Name() + " has no WindowFactory");
        }
        auto create = windowFactory->Create(type, *this);
        BaseWindow* window = co_await create;
        entry = StackEntry::Create(*window);
    }
    Push(entry);
    co_return entry;
}

void WindowContainer::Push(const std::shared_ptr<StackEntry>& entry) {
    // Removing first moves a known entry to the top instead of listing it twice. Starting from
    // order 0, the first window pushed gets 100 and the next 200.
    Remove(entry);
    openStack.push_back(entry);
    sortingOrder += IncrementOrderStep;
    if (entry->Window) {
        entry->Window->BringToFront(sortingOrder);
    }
}

bool WindowContainer::Remove(const std::shared_ptr<StackEntry>& entry) {
    // Compares entry pointers, not types, so another entry of the same type is left alone.
    auto it = std::find(openStack.begin(), openStack.end(), entry);
    if (it == openStack.end()) {
        return false;
    }
    openStack.erase(it);
    return true;
}

Task<BaseWindow*> WindowContainer::OpenSubwindow(WindowType type, std::shared_ptr<const WindowData> data) {
    // Lives in the coroutine frame, so input stays locked across the awaits below until the
    // operation ends.
    InputHold hold(inputLocker.get());
    auto obtain = ObtainAndPushWindow(type);
    std::shared_ptr<StackEntry> entry = co_await obtain;
    BaseWindow* window = entry->Window.Get();
    // Must be read before CancelAndReload, which makes the source valid for this operation and
    // would hide whether another one was running.
    const bool otherRunning = entry->CancellationSource.IsValid();
    entry->CancellationSource.CancelAndReload();
    const CancellationToken token = entry->CancellationSource.Token();
    if (otherRunning) {
        // The frame gives the cancelled operation time to unwind before this one touches the
        // window. If a third operation takes over meanwhile, this token is cancelled in turn and
        // the caller gets null.
        const bool cancelled = co_await NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return nullptr;
        }
        window = entry->Window.Get();
        if (window == nullptr) {
            // Destroyed during the handover frame.
            Remove(entry);
            entry->CancellationSource.Cancel();
            co_return nullptr;
        }
    }
    std::exception_ptr failure;
    try {
        if (eventBus) {
            eventBus->OnBeforeSubwindowOpened(*window);
        }
        window->HandleData(std::move(data));
        auto open = OpenAndSuspendUnderlayWindows(window, token);
        BaseWindow* opened = co_await open;
        // Null means the token was cancelled, so the entry is left to whoever cancelled it and no
        // opened event is sent.
        if (opened == nullptr) {
            co_return nullptr;
        }
        if (eventBus) {
            eventBus->OnAfterSubwindowOpened(*window);
        }
        // Marks the entry idle, so the next operation on it needs no handover frame.
        entry->CancellationSource.Cancel();
        co_return window;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed open leaves no window behind that the stack queries would still report, unless a
    // later operation on the entry has taken it over.
    if (!token.IsCancellationRequested() && Remove(entry)) {
        entry->CancellationSource.Cancel();
        if (entry->Window) {
            entry->Window->SetWindowState(false);
        }
        // Gives back the step taken by Push: a failed open that raised the order from 100 to 200
        // leaves it at 100.
        sortingOrder -= IncrementOrderStep;
    }
    std::rethrow_exception(failure);
}

Task<BaseWindow*> WindowContainer::OpenAndSuspendUnderlayWindows(BaseWindow* window,
                                                                 CancellationToken token) {
    auto open = window->OnOpen(token);
    const bool cancelled = co_await open.SuppressCancellation();
    if (cancelled) {
        co_return nullptr;
    }
    // The windows below are hidden only after the fullscreen one has finished opening, so they
    // stay visible behind it until then. Passing false spares the top entry.
    if (window->IsFullscreen()) {
        SuspendStack(false);
    }
    co_return window;
}

Task<void> WindowContainer::CloseSubwindow(WindowType type, bool animated) {
    InputHold hold(inputLocker.get());
    std::shared_ptr<StackEntry> entry = TryFetchEntry(type);
    if (!entry) {
        co_return;
    }
    const bool otherRunning = entry->CancellationSource.IsValid();
    entry->CancellationSource.CancelAndReload();
    const CancellationToken token = entry->CancellationSource.Token();
    if (otherRunning) {
        const bool cancelled = co_await NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
    BaseWindow* window = entry->Window.Get();
    struct CancelOnExit {
        StackEntry* entry;
        ~CancelOnExit() { entry->CancellationSource.Cancel(); }
    };
    {
        // Ends the entry's operation on each way out of this block, also when OnClose throws.
        CancelOnExit cancelOnExit{entry.get()};
        // Has to come before ResumeStack, whose walk starts at the top and would otherwise reopen
        // the window being closed.
        Remove(entry);
        if (window == nullptr) {
            co_return;
        }
        if (eventBus) {
            eventBus->OnBeforeSubwindowClosed(*window);
        }
        ResumeStack();
        if (animated) {
            auto close = window->OnClose(token);
            const bool cancelled = co_await close.SuppressCancellation();
            if (cancelled) {
                co_return;
            }
        }
    }
    // The window may have been destroyed while its closing was awaited. `window` is a plain
    // pointer and cannot tell, so the entry's reference is asked.
    if (!entry->Window) {
        co_return;
    }
    window->CloseStackImmediate();
    if (eventBus) {
        eventBus->OnAfterSubwindowClosed(*window);
    }
    sortingOrder -= IncrementOrderStep;
}

void WindowContainer::CloseStackImmediate() {
    while (!openStack.empty()) {
        std::shared_ptr<StackEntry> entry = openStack.back();
        // Popped before the callbacks run, so code they call sees the stack without this entry.
        // Nothing below is resumed, because the loop closes those windows too.
        openStack.pop_back();
        struct DisposeOnExit {
            StackEntry* entry;
            ~DisposeOnExit() { entry->Dispose(); }
        } disposeOnExit{entry.get()};
        if (BaseWindow* window = entry->Window.Get()) {
            if (eventBus) {
                eventBus->OnBeforeSubwindowClosed(*window);
            }
            window->CloseStackImmediate();
            if (eventBus) {
                eventBus->OnAfterSubwindowClosed(*window);
            }
        }
        sortingOrder -= IncrementOrderStep;
    }
}

bool WindowContainer::Has(WindowType type) const {
    for (const auto& entry : openStack) {
        BaseWindow* window = entry->Window.Get();
        if (window == nullptr) {
            continue;
        }
        // An inactive window is not reported itself, but its sub-windows are still searched.
        if (SameType(entry->Type, type) && window->IsWindowActive()) {
            return true;
        }
        if (!window->IsContainerEmpty() && window->Container()->Has(type)) {
            return true;
        }
    }
    return false;
}

bool WindowContainer::IsEmpty() const {
    for (const auto& entry : openStack) {
        BaseWindow* window = entry->Window.Get();
        // A stack holding only inactive windows with empty containers counts as empty, even though
        // openStack still has entries.
        if (window != nullptr && (window->IsWindowActive() || !window->IsContainerEmpty())) {
            return false;
        }
    }
    return true;
}

bool WindowContainer::IsAnyFullscreen() const {
    return std::any_of(openStack.begin(), openStack.end(),
                       [](const auto& entry) { return entry->Window && entry->Window->IsFullscreen(); });
}

bool WindowContainer::ShouldShowHud() const {
    if (openStack.empty()) {
        return true;
    }
    // One window that is not fullscreen and allows the HUD is enough to show it, wherever it lies
    // in the stack.
    return std::any_of(openStack.begin(), openStack.end(), [](const auto& entry) {
        return entry->Window && !entry->Window->IsFullscreen() && entry->Window->ShouldShowHud();
    });
}

BaseWindow* WindowContainer::CurrentWindow() const {
    return openStack.empty() ? nullptr : openStack.back()->Window.Get();
}

void WindowContainer::SuspendStack(bool completely) {
    // With three entries this covers all three when `completely` is set, otherwise the lower two.
    // The empty check keeps the unsigned size() - 1 from wrapping round.
    const std::size_t count = completely || openStack.empty() ? openStack.size() : openStack.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (BaseWindow* window = openStack[i]->Window.Get()) {
            window->SetWindowState(false);
        }
    }
    if (mainWindow) {
        mainWindow->Suspend();
    }
}

void WindowContainer::ResumeStack() {
    // The container's own window lies beneath the whole stack, so it comes back only if no
    // fullscreen window stopped the walk.
    if (!ResumeWalk() && mainWindow) {
        mainWindow->Resume();
    }
}

bool WindowContainer::ResumeWalk() {
    for (auto it = openStack.rbegin(); it != openStack.rend(); ++it) {
        BaseWindow* window = (*it)->Window.Get();
        if (window == nullptr) {
            continue;
        }
        // Sub-windows come back before their window. The walk into them does not climb back up
        // (it would come down here again for ever); the window below them comes back when the
        // walk through them was not stopped by a fullscreen one.
        if (!window->IsContainerEmpty() && window->Container()->ResumeWalk()) {
            return true;
        }
        window->OpenImmediate();
        // For a map, a fullscreen shop and a popup on top, the popup and the shop are reopened and
        // the map stays as it was.
        if (window->IsFullscreen()) {
            return true;
        }
    }
    return false;
}

}  // namespace Kestrel::Ui
