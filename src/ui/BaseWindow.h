#pragma once

#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/IWindowAddition.h"
#include "ui/WindowData.h"
#include "ui/WindowType.h"

namespace Kestrel {
class AnimatorStateAwaiter;
}

namespace Kestrel::Engine {
class Animator;
class Canvas;
class CanvasGroup;
}  // namespace Kestrel::Engine

namespace Kestrel::Ui {

class WindowContainer;

// The root component of every window. Its canvas's enabled flag is the window's active state; the
// containers drive the operations below, and game windows override the virtual ones.
class BaseWindow : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldList<BaseWindow>& fields);

    // Animator name hashes of "OpenWindow" and "CloseWindow".
    static int ShowTrigger();
    static int HideTrigger();

    ~BaseWindow() override;

    bool IsWindowActive() const;
    bool IsFullscreen() const { return isFullscreen; }
    bool ShouldShowHud() const { return shouldShowHud; }
    bool IsContainerEmpty() const;
    // The order its container gave it.
    int SortingOrder() const;
    WindowContainer* Container() const { return windowContainer.Get(); }
    WindowContainer* Parent() const { return parent.Get(); }
    Engine::Canvas* GetCanvas() const { return canvas.Get(); }

    EventSubscription SubscribeOnOpen(std::function<void()> listener) {
        return onOpen.AddListener(std::move(listener));
    }
    void UnsubscribeOnOpen(EventSubscription subscription) { onOpen.RemoveListener(subscription); }
    EventSubscription SubscribeOnReset(std::function<void()> listener) {
        return onReset.AddListener(std::move(listener));
    }
    void UnsubscribeOnReset(EventSubscription subscription) { onReset.RemoveListener(subscription); }

    // Opens T in the window's own container, not through a manager's queue.
    template <class T>
    Task<T*> OpenSubwindow(std::shared_ptr<const WindowData> data = nullptr);

    // Asks the parent container to close this window's class, fire and forget.
    void Close();
    void CloseImmediate();
    void Suspend();
    void Resume();
    void BringToFront(int sortingOrder);
    void ResetAnimationTriggers();
    Task<void> AnimateOpen(CancellationToken token);
    Task<void> AnimateClose(CancellationToken token);
    void SetSupplementsActive(bool isActive);

    virtual void SetWindowState(bool shouldActivate);
    virtual void Initialize(WindowContainer& parentContainer);
    virtual void HandleData(std::shared_ptr<const WindowData> data);
    // Releases what the window took when it opened; raises onReset. Overrides call the base.
    virtual void Dispose();
    virtual Task<void> OnOpen(CancellationToken token);
    virtual void OpenImmediate();
    virtual Task<void> OnClose(CancellationToken token);
    virtual void CloseStackImmediate();

protected:
    BaseWindow();
    // The creation step, run when the component wakes; overrides call the base first.
    virtual void OnCreated();

    Engine::EngineEvent<> onOpen;
    Engine::EngineEvent<> onReset;
    bool isFullscreen = false;
    bool shouldShowHud = false;

private:
    void Awake() override;
    void OnDestroy() override;
    Task<void> Animate(int trigger, CancellationToken token);
    void CloseOwnType(bool animated);

    Engine::Ref<Engine::Canvas> canvas;
    int originalSortingOrder = 0;
    Engine::Ref<WindowContainer> windowContainer;
    Engine::Ref<WindowContainer> parent;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    CancellationToken onDestroyToken;
    std::vector<Engine::Ref<Engine::Component>> additions;
    bool isBeingClosed = false;
    std::unique_ptr<AnimatorStateAwaiter> animatorAwaiter;
};

// A window opened with data of the record class TData.
template <class TData>
class BaseDataWindow : public BaseWindow {
    static_assert(std::is_base_of_v<WindowData, TData>, "window data derive from WindowData");

public:
    void HandleData(std::shared_ptr<const WindowData> data) override {
        if (auto typed = std::dynamic_pointer_cast<const TData>(data)) {
            Initialize(*typed);
            return;
        }
        LogUnsupportedData(data.get());
    }

protected:
    using BaseWindow::Initialize;
    virtual void Initialize(const TData& data) = 0;

private:
    void LogUnsupportedData(const WindowData* data) const;
};

// A window opened without data.
class BaseNoDataWindow : public BaseWindow {
public:
    void HandleData(std::shared_ptr<const WindowData> data) override;

protected:
    using BaseWindow::Initialize;
    virtual void Initialize() = 0;
};

// The error a data window logs for data it cannot take ("null" when there is none).
void LogUnsupportedWindowData(const BaseWindow& window, const WindowData* data);

template <class TData>
void BaseDataWindow<TData>::LogUnsupportedData(const WindowData* data) const {
    LogUnsupportedWindowData(*this, data);
}

}  // namespace Kestrel::Ui

#include "ui/WindowContainer.h"

namespace Kestrel::Ui {

template <class T>
Task<T*> BaseWindow::OpenSubwindow(std::shared_ptr<const WindowData> data) {
    return windowContainer->template OpenSubwindow<T>(std::move(data));
}

}  // namespace Kestrel::Ui
