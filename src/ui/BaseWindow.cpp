/*
 * Runs a window from waking through opening and closing to destruction. Waking caches the
 * components beside it and leaves the window inactive; opening activates it, raises onOpen and may
 * animate. OnClose only plays the closing animation, while CloseStackImmediate disposes and
 * deactivates. The steps share the canvas's enabled flag, which SetWindowState changes together
 * with the animator, the additions and raycast blocking. Requests such as Close and Suspend go to
 * the parent container, so they do nothing until Initialize has set it.
 */
#include "ui/BaseWindow.h"

#include <string>

#include "core/animation/AnimatorStateAwaiter.h"
#include "core/assets/DataAsset.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/WindowContainer.h"

namespace Kestrel::Ui {

std::string SimpleName(WindowType type) {
    return type != nullptr ? ShortTypeName(*type) : std::string("null");
}

void BaseWindow::DeclareFields(Engine::FieldList<BaseWindow>& fields) {
    fields.Add("onOpen", &BaseWindow::onOpen)
        .Add("onReset", &BaseWindow::onReset)
        .Add("isFullscreen", &BaseWindow::isFullscreen)
        .Add("shouldShowHud", &BaseWindow::shouldShowHud);
}

int BaseWindow::ShowTrigger() {
    static const int hash = Engine::Animator::StringToHash("OpenWindow");
    return hash;
}

int BaseWindow::HideTrigger() {
    static const int hash = Engine::Animator::StringToHash("CloseWindow");
    return hash;
}

BaseWindow::BaseWindow() = default;

BaseWindow::~BaseWindow() = default;

void BaseWindow::Awake() {
    OnCreated();
}

void BaseWindow::OnCreated() {
    // Taken first: the awaiter below is built with this token, and CloseStackImmediate tests it.
    onDestroyToken = Engine::GetCancellationTokenOnDestroy(*this);
    if (auto* found = GetComponent<Engine::Animator>()) {
        animator = found;
        animatorAwaiter = std::make_unique<AnimatorStateAwaiter>(animator, onDestroyToken);
    }
    canvas = GetComponent<Engine::Canvas>();
    if (canvas) {
        // Kept as an offset that BringToFront adds and SortingOrder subtracts. With 3 here,
        // BringToFront(10) puts 13 on the canvas and SortingOrder returns 10.
        originalSortingOrder = canvas->SortingOrder();
    } else {
        Engine::Debug::LogError("Окно " + Name() + " без Canvas");
    }
    windowContainer = GetComponent<WindowContainer>();
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    // Comes after the lookups because it acts on the canvas, animator and canvas group found
    // there.
    SetWindowState(false);
}

void BaseWindow::OnDestroy() {
    // A window destroyed while open still has to release what it took; an inactive one is not
    // disposed here.
    if (IsWindowActive()) {
        try {
            Dispose();
        } catch (...) {
            // An exception from an override of Dispose ends here, so the awaiter below is still
            // disposed.
            Engine::Debug::LogException(std::current_exception());
        }
    }
    if (animatorAwaiter) {
        animatorAwaiter->Dispose();
    }
}

bool BaseWindow::IsWindowActive() const {
    return canvas && canvas->Enabled();
}

bool BaseWindow::IsContainerEmpty() const {
    return !windowContainer || windowContainer->IsEmpty();
}

int BaseWindow::SortingOrder() const {
    return canvas ? canvas->SortingOrder() - originalSortingOrder : 0;
}

void BaseWindow::CloseOwnType(bool animated) {
    if (!parent) {
        return;
    }
    // typeid of the object gives its most derived class, not BaseWindow. The task is dropped, so
    // the caller cannot tell when the closing ends.
    parent->CloseSubwindow(&typeid(*this), animated).Forget();
}

void BaseWindow::Close() {
    CloseOwnType(true);
}

void BaseWindow::CloseImmediate() {
    CloseOwnType(false);
}

void BaseWindow::Suspend() {
    if (IsWindowActive() && parent) {
        parent->SuspendStack(true);
    }
}

void BaseWindow::Resume() {
    if (!IsWindowActive() && parent) {
        parent->ResumeStack();
    }
}

void BaseWindow::BringToFront(int sortingOrder) {
    GetTransform().SetAsLastSibling();
    if (canvas) {
        canvas->SetSortingOrder(sortingOrder + originalSortingOrder);
    }
    // The container gets the plain order, without this window's own offset.
    if (windowContainer) {
        windowContainer->SetOrder(sortingOrder);
    }
}

void BaseWindow::ResetAnimationTriggers() {
    if (!animator) {
        return;
    }
    for (const auto& parameter : animator->Parameters()) {
        // Resets triggers of any name, not just the two used here, so none left set carries over
        // into the next opening.
        if (parameter.type == Engine::AnimatorControllerParameterType::Trigger) {
            animator->ResetTrigger(parameter.nameHash);
        }
    }
}

Task<void> BaseWindow::AnimateOpen(CancellationToken token) {
    return Animate(ShowTrigger(), std::move(token));
}

Task<void> BaseWindow::AnimateClose(CancellationToken token) {
    return Animate(HideTrigger(), std::move(token));
}

Task<void> BaseWindow::Animate(int trigger, CancellationToken token) {
    if (!animatorAwaiter || !animator) {
        // With nothing to animate, cancellation is still reported, as on the animated path.
        if (token.IsCancellationRequested()) {
            return Task<void>::FromCanceled(token);
        }
        return Task<void>::CompletedTask();
    }
    // The lambda captures nothing: parameters are copied into the coroutine's frame, whereas
    // captures would die with the temporary lambda at the first suspension. The awaiter is passed
    // as a raw pointer and must outlive the wait.
    return [](AnimatorStateAwaiter* awaiter, int trigger, CancellationToken token) -> Task<void> {
        auto wait = awaiter->WaitForComplete(trigger, token);
        co_await wait;
        // The awaiter answers instead of throwing: a cancelled token makes the animation cancelled.
        if (token.IsCancellationRequested()) {
            throw OperationCanceledException(token);
        }
    }(animatorAwaiter.get(), trigger, std::move(token));
}

// Deactivation finds the additions and remembers them; activation switches on only those
// remembered.
void BaseWindow::SetSupplementsActive(bool isActive) {
    if (!isActive) {
        std::vector<Engine::Component*> components;
        GetGameObject().GetComponentsInChildren<Engine::Component>(components, false);
        additions.clear();
        for (Engine::Component* component : components) {
            if (auto* addition = dynamic_cast<IWindowAddition*>(component)) {
                additions.emplace_back(component);
                addition->SetActive(false);
            }
        }
        return;
    }
    // Looping over a local keeps the loop valid if a SetActive call leads back into this method.
    auto remembered = std::move(additions);
    additions.clear();
    for (auto& component : remembered) {
        if (!component) {
            Engine::Debug::LogWarning("Пропускаем задестроенный addition объект");
            continue;
        }
        // The cast cannot fail, since only components that passed the same cast were remembered.
        dynamic_cast<IWindowAddition&>(*component).SetActive(true);
    }
}

void BaseWindow::SetWindowState(bool shouldActivate) {
    // Also stops a repeated deactivation from searching again and replacing the remembered
    // additions.
    if (!canvas || canvas->Enabled() == shouldActivate) {
        return;
    }
    canvas->SetEnabled(shouldActivate);
    if (animator) {
        animator->SetEnabled(shouldActivate);
    }
    SetSupplementsActive(shouldActivate);
    if (canvasGroup) {
        canvasGroup->SetBlocksRaycasts(shouldActivate);
    }
}

void BaseWindow::Initialize(WindowContainer& parentContainer) {
    parent = &parentContainer;
}

void BaseWindow::HandleData(std::shared_ptr<const WindowData> data) {
    (void)data;
}

void BaseWindow::Dispose() {
    onReset.Invoke();
}

Task<void> BaseWindow::OnOpen(CancellationToken token) {
    if (IsWindowActive()) {
        co_return;
    }
    // Must precede the animation, because this call enables the animator that plays it.
    SetWindowState(true);
    onOpen.Invoke();
    auto animate = AnimateOpen(token);
    co_await animate;
}

void BaseWindow::OpenImmediate() {
    if (!IsWindowActive()) {
        SetWindowState(true);
        onOpen.Invoke();
    }
}

Task<void> BaseWindow::OnClose(CancellationToken token) {
    // The window stays active while its closing animation plays, so the flag is what turns away a
    // second close.
    if (isBeingClosed || !IsWindowActive()) {
        co_return;
    }
    isBeingClosed = true;
    // The destructor runs on a normal end and on a cancelled animation alike, so the window can be
    // closed again after either.
    struct Finally {
        BaseWindow* window;
        ~Finally() {
            window->isBeingClosed = false;
            window->ResetAnimationTriggers();
        }
    } finally{this};
    auto animate = AnimateClose(token);
    co_await animate;
}

void BaseWindow::CloseStackImmediate() {
    if (onDestroyToken.IsCancellationRequested()) {
        return;
    }
    ResetAnimationTriggers();
    // Subwindows close before this window releases its own resources.
    if (windowContainer) {
        windowContainer->CloseStackImmediate();
    }
    // Runs even if the window is inactive. Deactivating afterwards keeps OnDestroy from disposing
    // a second time.
    Dispose();
    SetWindowState(false);
    isBeingClosed = false;
}

void LogUnsupportedWindowData(const BaseWindow& window, const WindowData* data) {
    // The null test must come first, as typeid of a dereferenced null pointer throws.
    const std::string dataClass = data != nullptr ? ShortTypeName(typeid(*data)) : std::string("null");
    Engine::Debug::LogError(window.Name() + " of type " + ShortTypeName(typeid(window)) +
                            " is being called " + "with unsupported data " + dataClass);
}

void BaseNoDataWindow::HandleData(std::shared_ptr<const WindowData> data) {
    if (data) {
        Engine::Debug::LogWarning(
            "Окно открывается с данными, но не умеет их обрабатывать. Проверьте правильность наследования " +
            ShortTypeName(typeid(*this)));
    }
    // Unexpected data only earns a warning; the window is set up regardless.
    Initialize();
}

}  // namespace Kestrel::Ui
