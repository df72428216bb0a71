/*
 * Ties scene elements and pages to the router manager, which holds them through small adapter
 * objects and calls back into them. When a route reaches a router, Process makes a fresh click
 * promise, starts the highlight, waits for OnPointerClick to complete the promise, hides the
 * highlight and lets ProcessInternal wait for the tap's effect. Pages push themselves onto the
 * manager's stack and pop themselves off. A router or window can vanish during a wait, so the code
 * after one checks a Ref or works on copies.
 */
#include "ui/routing/Routers.h"

#include "home/components/CarriageFocusRequest.h"
#include "home/ui/CarriageWindow.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "stages/CurrentStageProvider.h"
#include "ui/BaseWindow.h"

namespace Cobbleton::Ui {

using namespace Kestrel;

void BaseRouter::Construct(std::shared_ptr<IRouterManager> routerManager,
                           std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider,
                           std::shared_ptr<IFocusHighlight> focusHighlight) {
    routerManager_ = std::move(routerManager);
    currentStageProvider_ = std::move(currentStageProvider);
    focusHighlight_ = std::move(focusHighlight);
}

// The first component that is an IFocusTarget wins; without one highlightTarget_ stays null and
// Highlight falls back to the router's own transform.
void BaseRouter::Awake() {
    std::vector<Engine::Component*> components;
    GetGameObject().GetComponents(components);
    for (Engine::Component* component : components) {
        if (auto* target = dynamic_cast<IFocusTarget*>(component)) {
            highlightTarget_ = target;
            break;
        }
    }
    homeVisual_.showVignette = false;
}

void BaseRouter::Register() {
    if (routerManager_ && !name_.empty()) {
        routerManager_->AddRouter(target_);
    }
}

// Can run twice for one registration, say SetActive(false) and then OnDisable, so RemoveRouter may
// get a router it no longer holds.
void BaseRouter::Unregister() {
    if (routerManager_ && !name_.empty()) {
        routerManager_->RemoveRouter(target_);
    }
}

void BaseRouter::OnEnable() { Register(); }
void BaseRouter::OnDisable() { Unregister(); }
void BaseRouter::OnDestroy() { Unregister(); }

void BaseRouter::SetActive(bool isActive) {
    if (isActive) {
        Register();
    } else {
        Unregister();
    }
}

void BaseRouter::SetId(std::string id) {
    // The old entry goes while name_ still has the old name, because the manager groups routers by
    // name and target_ reports name_ live. An empty id leaves the router unregistered.
    Unregister();
    name_ = std::move(id);
    Register();
}

void BaseRouter::OnPointerClick(Engine::PointerEventData&) {
    if (clickPromise_) {
        // A copy is completed, so the call does not depend on the member if a resumed waiter
        // replaces the promise or destroys the router.
        CompletionSource<void> click = *clickPromise_;
        click.TrySetResult();
    }
}

Task<void> BaseRouter::Process(CancellationToken token) {
    Engine::Ref<BaseRouter> self(*this);
    Engine::Debug::Log("Подсказка на " + GetGameObject().Name());
    // Must exist before Highlight, which dereferences it for OnFocusStart. A new promise per run
    // keeps a tap from an earlier run from counting.
    clickPromise_.emplace();
    auto clicked = clickPromise_->Task();
    auto highlight = Highlight(token);
    // Cancellation is swallowed here; the click wait below takes the same token and ends the step.
    const bool highlightCancelled = co_await highlight.SuppressCancellation();
    (void)highlightCancelled;
    co_await clicked.WithCancellation(token);
    if (!self) {
        co_return;
    }
    if (auto highlighter = self->focusHighlight_) {
        highlighter->Hide(false, token).Forget();
    }
    if (self->highlightTarget_ && self->highlightTarget_->ShouldSkipProcess()) {
        co_return;
    }
    auto internal = self->ProcessInternal(token);
    co_await internal;
    if (self) {
        Engine::Debug::Log("Успешно перешли в " + self->name_);
    }
}

Task<void> BaseRouter::Highlight(CancellationToken token) {
    if (!focusHighlight_) {
        co_return;
    }
    Engine::Transform* target = &GetTransform();
    if (highlightTarget_) {
        highlightTarget_->OnFocusStart(*clickPromise_);
        if (Engine::Transform* chosen = highlightTarget_->Transform()) {
            target = chosen;
        }
    }
    // The show runs on with the highlight; the route's step does not wait for its fade.
    if (currentStageProvider_ && currentStageProvider_->IsHome()) {
        focusHighlight_->ShowHighlight(*target, homeVisual_, token).Forget();
    } else {
        focusHighlight_->ShowHighlight(*target, token).Forget();
    }
}

Task<void> BaseRouter::ProcessInternal(CancellationToken) { co_return; }

void BaseRouter::Hide() {
    if (focusHighlight_) {
        focusHighlight_->Hide(true, {}).Forget();
    }
}

// Polls until the top page bears this router's name. The lambda owns copies of manager and name,
// so it does not touch the router, which may be gone by then. The comparison is exact, unlike the
// case-blind router map: a router "Shop" does not accept a page "shop".
Task<void> WindowRouter::ProcessInternal(CancellationToken token) {
    std::shared_ptr<IRouterManager> manager = routerManager_;
    const std::string name = RouterName();
    auto opened = [manager, name] { return manager->CurrentPageName() == name; };
    auto wait = WaitUntil(opened, token);
    co_await wait;
}

void TransitionRouter::OnPointerClick(Engine::PointerEventData& eventData) {
    BaseRouter::OnPointerClick(eventData);
    if (routerManager_) {
        routerManager_->Cancel();
    }
}

void CarriageBuildCardRouter::Awake() {
    BaseRouter::Awake();
    if (!highlightTarget_) {
        throw InvalidOperationException("CarriageBuildCardRouter on " + GetGameObject().Name() +
                                        " needs a focus target on its object");
    }
}

// Replaces the base version without calling it, so the home look applies whatever the stage. The
// highlight is reparented and its canvas toggled before the show starts.
Task<void> CarriageBuildCardRouter::Highlight(CancellationToken token) {
    if (!focusHighlight_ || !highlightTarget_) {
        co_return;
    }
    highlightTarget_->OnFocusStart(*clickPromise_);
    focusHighlight_->SetParent(GetTransform().Parent());
    focusHighlight_->ToggleCanvas(false);
    Engine::Transform* target = highlightTarget_->Transform();
    focusHighlight_->ShowHighlight(target ? *target : GetTransform(), homeVisual_, token).Forget();
}

void RootPage::DeclareFields(Engine::FieldList<RootPage>& fields) { fields.Add("Name", &RootPage::name_); }

void RootPage::Construct(std::shared_ptr<IRouterManager> routerManager) { routerManager_ = std::move(routerManager); }

void RootPage::Awake() {
    if (routerManager_) {
        routerManager_->StackPage(page_);
        // Lets OnDestroy pop just what was pushed; without a manager in Awake there is nothing to
        // take off.
        stacked_ = true;
    }
}

void RootPage::OnDestroy() {
    if (stacked_ && routerManager_) {
        routerManager_->PopPage(page_);
    }
}

void WindowPage::DeclareFields(Engine::FieldList<WindowPage>& fields) { fields.Add("Name", &WindowPage::name_); }

void WindowPage::Construct(std::shared_ptr<IRouterManager> routerManager) {
    routerManager_ = std::move(routerManager);
}

void WindowPage::Awake() { window_ = GetGameObject().GetComponent<Kestrel::Ui::BaseWindow>(); }

void CarriageWindowPage::Awake() {
    WindowPage::Awake();
    carriageWindow_ = GetGameObject().GetComponent<Home::CarriageWindow>();
}

Kestrel::Ecs::Entity CarriageWindowPage::Entity() const {
    const Home::CarriageWindow* window = carriageWindow_.Get();
    return window ? window->CarriageEntity() : Kestrel::Ecs::Entity{};
}

// Not a coroutine: the request is set during the call itself, before the base highlight starts.
// With no world or a dead entity the request is skipped and the highlight still runs.
Task<void> CarriageWindowRouter::Highlight(CancellationToken token) {
    if (Kestrel::Ecs::World* world = entity_.World(); world != nullptr && entity_.IsAlive()) {
        world->GetStash<Home::CarriageFocusRequest>().Set(entity_, {});
    }
    return WindowRouter::Highlight(std::move(token));
}

void WindowPage::SetActive(bool isActive) {
    // A first call with false is no pop, since nothing was stacked yet: false, true, false gives
    // nothing, StackPage, PopPage. The flag clears before the manager check, so a call without a
    // manager counts as the first too.
    const bool first = justCreated_;
    justCreated_ = false;
    if (!routerManager_) {
        return;
    }
    if (isActive) {
        routerManager_->StackPage(page_);
    } else if (!first) {
        routerManager_->PopPage(page_);
    }
}

void WindowPage::Rename(std::string name) {
    // The name changes first: page_ reports name_ live, so RenameTopPage already sees the new one.
    name_ = std::move(name);
    if (routerManager_) {
        routerManager_->RenameTopPage(page_);
    }
}

Task<void> WindowPage::Exit(CancellationToken token) {
    Kestrel::Ui::BaseWindow* window = window_.Get();
    if (!window) {
        co_return;
    }
    window->CloseImmediate();
    Engine::Ref<Kestrel::Ui::BaseWindow> ref(*window);
    // A destroyed window counts as closed, so the wait ends on either inactivity or destruction.
    auto active = [ref] { return ref && ref->IsWindowActive(); };
    auto wait = WaitWhile(active, token);
    co_await wait;
}

}  // namespace Cobbleton::Ui
