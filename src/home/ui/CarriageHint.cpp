/*
 * Drives a hint bubble through two animator triggers and keeps its raycast settings, shown flag
 * and process-wide event in step. Show starts a delay that ends in Hide, while Hide and OnDestroy
 * cancel that delay through the shared token source. A repeated Show restarts the countdown,
 * because it cancels the earlier token before taking a new one.
 */
#include "home/ui/CarriageHint.h"

#include "platform/async/FrameWaits.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/RaycastInterceptor.h"

namespace Cobbleton::Home {

Kestrel::Event<bool>& CarriageHintsToggled() {
    // A function-local static is built on first use, so subscribers need not care about static
    // initialization order.
    static Kestrel::Event<bool> event;
    return event;
}

using namespace Kestrel;

void CarriageHint::DeclareFields(Engine::FieldList<CarriageHint>& fields) {
    fields.Add("title", &CarriageHint::title)
        .Add("description", &CarriageHint::description)
        .Add("showDuration", &CarriageHint::showDuration)
        .Add("animator", &CarriageHint::animator)
        .Add("button", &CarriageHint::button)
        .Add("raycastInterceptor", &CarriageHint::raycastInterceptor);
}

int CarriageHint::ShowTrigger() {
    static const int hash = Engine::Animator::StringToHash("OpenWindow");
    return hash;
}

int CarriageHint::HideTrigger() {
    static const int hash = Engine::Animator::StringToHash("CloseWindow");
    return hash;
}

void CarriageHint::Initialize(const Engine::LocalizedString& titleText, const Engine::LocalizedString& descriptionText) {
    if (Engine::LocalizeStringEvent* text = title.Get()) {
        text->SetStringReference(titleText);
    }
    if (Engine::LocalizeStringEvent* text = description.Get()) {
        text->SetStringReference(descriptionText);
    }
    if (Engine::Animator* bubble = animator.Get()) {
        bubble->Rebind();
    }
}

void CarriageHint::Show() {
    cts.CancelAndReload();
    if (Engine::Animator* bubble = animator.Get()) {
        bubble->SetTrigger(ShowTrigger());
    }
    if (Ui::RaycastInterceptor* interceptor = raycastInterceptor.Get()) {
        interceptor->SetEnabled(true);
    }
    isShown = true;
    Kestrel::Engine::Debug::Log("UI: Подсказка вагона показана");
    CarriageHintsToggled().Raise(true);
    HideAfterDelay(cts.Token()).Forget();
    if (Engine::Image* image = button.Get()) {
        image->SetRaycastTarget(true);
    }
}

void CarriageHint::Hide() {
    if (Engine::Image* image = button.Get()) {
        image->SetRaycastTarget(false);
    }
    if (Engine::Animator* bubble = animator.Get()) {
        bubble->SetTrigger(HideTrigger());
    }
    if (Ui::RaycastInterceptor* interceptor = raycastInterceptor.Get()) {
        interceptor->SetEnabled(false);
    }
    // The log and event fire only on a real change from shown to hidden, while the trigger and
    // raycast changes above run on every call.
    if (isShown) {
        Kestrel::Engine::Debug::Log("UI: Подсказка вагона скрыта");
        CarriageHintsToggled().Raise(false);
    }
    isShown = false;
    // Ends the countdown after a manual Hide; when the delay itself called Hide, it has already
    // finished waiting.
    cts.Cancel();
}

Task<void> CarriageHint::HideAfterDelay(CancellationToken token) {
    // Seconds become whole milliseconds: the default 3 gives 3000. Cancellation comes back as a
    // bool, so an early Hide or a new Show ends this coroutine without a second Hide.
    const bool cancelled =
        co_await Delay(static_cast<int>(showDuration * 1000), DelayType::DeltaTime, token).SuppressCancellation();
    if (!cancelled) {
        Hide();
    }
}

void CarriageHint::OnDestroy() {
    // The bubble is gone: a pending delay must not come back to it.
    cts.Cancel();
}

}  // namespace Cobbleton::Home
