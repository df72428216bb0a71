#pragma once

#include <memory>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/WindowData.h"
#include "ui/WindowType.h"

namespace Kestrel {
class IInputLocker;
}

namespace Kestrel::Engine {
class Transform;
}

namespace Kestrel::Ui {

class BaseWindow;
class IWindowsEventBus;
class WindowFactory;

// One window of a container's stack. Its source holds a live token exactly while an open or a
// close runs on it; a later operation cancels the earlier one's token to take over.
struct StackEntry {
    Engine::Ref<BaseWindow> Window;
    WindowType Type = nullptr;
    ReloadableCancellationTokenSource CancellationSource =
        ReloadableCancellationTokenSource::CreateCancelled();

    static std::shared_ptr<StackEntry> Create(BaseWindow& window);
    void Dispose() { CancellationSource.Cancel(); }
};

// A stack of windows: the manager's, or a window's own for its sub-windows. Pushes windows with
// rising sorting orders, opens and closes them under an input lock, hides the windows under a
// fullscreen one and reports opens and closes on the event bus.
class WindowContainer final : public Engine::Component {
public:
    static constexpr int IncrementOrderStep = 100;

    static void DeclareFields(Engine::FieldList<WindowContainer>& fields);

    WindowContainer();
    ~WindowContainer() override;

    // The event bus may be absent: the events are skipped then.
    using ConstructDependencies = Di::Inject<std::shared_ptr<WindowFactory>, std::shared_ptr<IInputLocker>,
                                             Di::Optional<IWindowsEventBus>>;
    void Construct(std::shared_ptr<WindowFactory> windowFactory, std::shared_ptr<IInputLocker> inputLocker,
                   std::shared_ptr<IWindowsEventBus> eventBus);

    template <class T>
    Task<T*> OpenSubwindow(std::shared_ptr<const WindowData> data = nullptr);
    // Yields the window, or none when the open was given up to a later operation on its type.
    Task<BaseWindow*> OpenSubwindow(WindowType type, std::shared_ptr<const WindowData> data);

    template <class T>
    Task<void> CloseSubwindow(bool animated) {
        return CloseSubwindow(WindowTypeOf<T>(), animated);
    }
    Task<void> CloseSubwindow(WindowType type, bool animated);
    // Every window of the stack, top first, without animation.
    void CloseStackImmediate();

    bool Has(WindowType type) const;
    bool IsEmpty() const;
    bool IsAnyFullscreen() const;
    bool ShouldShowHud() const;
    BaseWindow* CurrentWindow() const;
    Engine::Transform* Root() const;
    BaseWindow* MainWindow() const { return mainWindow.Get(); }

    void SuspendStack(bool completely);
    void ResumeStack();

    void SetOrder(int order) { sortingOrder = order; }
    void IncrementSortingOrder() { sortingOrder += IncrementOrderStep; }
    void DecrementSortingOrder() { sortingOrder -= IncrementOrderStep; }
    int Order() const { return sortingOrder; }

private:
    void Awake() override;

    std::shared_ptr<StackEntry> TryFetchEntry(WindowType type) const;
    Task<std::shared_ptr<StackEntry>> ObtainAndPushWindow(WindowType type);
    void Push(const std::shared_ptr<StackEntry>& entry);
    bool Remove(const std::shared_ptr<StackEntry>& entry);
    // Resumes the stack from the top down; true when a fullscreen window stopped the walk.
    bool ResumeWalk();
    Task<BaseWindow*> OpenAndSuspendUnderlayWindows(BaseWindow* window, CancellationToken token);

    std::vector<std::shared_ptr<StackEntry>> openStack;
    int sortingOrder = 0;
    Engine::Ref<Engine::Transform> root;
    Engine::Ref<BaseWindow> mainWindow;
    std::shared_ptr<WindowFactory> windowFactory;
    std::shared_ptr<IInputLocker> inputLocker;
    std::shared_ptr<IWindowsEventBus> eventBus;
};

template <class T>
Task<T*> WindowContainer::OpenSubwindow(std::shared_ptr<const WindowData> data) {
    auto open = OpenSubwindow(WindowTypeOf<T>(), std::move(data));
    BaseWindow* window = co_await open;
    co_return static_cast<T*>(window);
}

}  // namespace Kestrel::Ui
