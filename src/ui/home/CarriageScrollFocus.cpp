/*
 * Glides a scroll's content from where it is to the position that centres a given transform.
 * CenterOn records both ends and resets the progress, and Tick feeds frame time to Step, which
 * moves the content until progress passes 1. Initialize hooks the scroll's drag event to
 * DisableFocus, and Dispose undoes that hook.
 */
#include "ui/home/CarriageScrollFocus.h"

#include <algorithm>
#include <utility>

#include "home/ui/VerticalWorldScroll.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/app/Runtime.h"
#include "ui/WindowManager.h"
#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Ui {

void CarriageScrollFocus::ScrollFocusSettings::DeclareFields(Kestrel::Engine::FieldList<ScrollFocusSettings>& fields) {
    fields.Add("speed", &ScrollFocusSettings::speed)
        .Add("easing", &ScrollFocusSettings::easing)
        .Add("waitForMainScreen", &ScrollFocusSettings::waitForMainScreen);
}

CarriageScrollFocus::CarriageScrollFocus(Home::VerticalWorldScroll* scrollRectValue, ScrollFocusSettings settingsValue,
                                         std::shared_ptr<Kestrel::Ui::WindowManager> windowManagerValue,
                                         std::shared_ptr<IRouterManager> routerManagerValue)
    : scrollRect(scrollRectValue),
      settings(std::move(settingsValue)),
      windowManager(std::move(windowManagerValue)),
      routerManager(std::move(routerManagerValue)) {}

CarriageScrollFocus::~CarriageScrollFocus() = default;

void CarriageScrollFocus::Initialize() {
    if (Home::VerticalWorldScroll* scroll = scrollRect.Get()) {
        // The handler captures this, so Dispose has to remove it before the object goes away.
        dragSubscription = scroll->OnDragStarted().Add([this] { DisableFocus(); });
    }
}

void CarriageScrollFocus::Dispose() {
    if (Home::VerticalWorldScroll* scroll = scrollRect.Get()) {
        scroll->OnDragStarted().Remove(dragSubscription);
    }
    dragSubscription = {};
}

void CarriageScrollFocus::Tick() {
    if (Home::VerticalWorldScroll* scroll = scrollRect.Get()) {
        Step(scroll->OwnerRuntime().Loop().Time().DeltaTime());
    }
}

void CarriageScrollFocus::Step(float deltaTime) {
    Home::VerticalWorldScroll* scroll = scrollRect.Get();
    if (!shouldFocus || scroll == nullptr) {
        return;
    }
    // An open window holds the glide without losing it: progress stays as it is and continues once
    // the window manager is empty.
    if (settings.waitForMainScreen && windowManager && !windowManager->IsEmpty()) {
        return;
    }
    progress += deltaTime * settings.speed;
    // An easing that overshoots is cut off here, so the content stays between the start and the
    // target.
    const float f = std::clamp(settings.easing.Evaluate(progress), 0.0f, 1.0f);
    scroll->SetContentPosition(startPosition + (targetPosition - startPosition) * f);
    // Tested after the move, so the last step still places the content. With speed 2 and frames of
    // 0.2 the progress reads 0.4, 0.8, 1.2 and the third step is the last.
    if (progress > 1) {
        shouldFocus = false;
    }
}

void CarriageScrollFocus::CenterOn(Kestrel::Engine::Transform& transform) {
    centredOn = &transform;
    ++centredCount;
    Home::VerticalWorldScroll* scroll = scrollRect.Get();
    if (scroll == nullptr) {
        return;
    }
    // Read afresh on each call, so a new target during a glide continues from the current position
    // without a jump.
    startPosition = scroll->ContentPosition();
    targetPosition = scroll->GetCenteredPosition(transform);
    progress = 0;
    shouldFocus = true;
}

void CarriageScrollFocus::DisableFocus() {
    shouldFocus = false;
    // The route is cancelled whether or not a glide was running.
    if (routerManager) {
        routerManager->Cancel();
    }
}

}  // namespace Cobbleton::Ui
