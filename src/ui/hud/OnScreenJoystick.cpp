/*
 * Turns drag gestures into a two-dimensional control value and moves the ring and thumb to match.
 * Drag events reach OnDrag through subscriptions made in Construct or Start; the first one begins
 * an interaction, each one moves the stick, and a release or a lock sends zero and hides it.
 * Visibility is kept as bits in visualState, and Fade turns changes of the Revealed bit into an
 * alpha, tweened or at once. A hint uses the same pictures and the same reveal path, but sends
 * nothing to the control.
 */
#include "ui/hud/OnScreenJoystick.h"

#include <cmath>

#include <fmt/format.h>

#include "camera/CameraInterfaces.h"
#include "input/handlers/GestureHandlers.h"
#include "platform/engine/Debug.h"
#include "platform/engine/input/InputValue.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

namespace {

// Torn down after the tween manager at exit: nothing left to kill then.
int KillFade(const void* id) {
    return Kestrel::Tween::TweenManager::TryCurrent() != nullptr ? Kestrel::Tween::Kill(id) : 0;
}

}  // namespace

void OnScreenJoystick::DeclareFields(Kestrel::Engine::FieldList<OnScreenJoystick>& fields) {
    // Include adds the base control's own fields to the list, ahead of the joystick's.
    fields.Include<Kestrel::Engine::OnScreenControl>()
        .Add("thumb", &OnScreenJoystick::thumb)
        .Add("background", &OnScreenJoystick::background)
        .Add("hintAnchor", &OnScreenJoystick::hintAnchor)
        .Add("movementRange", &OnScreenJoystick::movementRange)
        .Add("revealDuration", &OnScreenJoystick::revealDuration)
        .Add("revealWithAnimation", &OnScreenJoystick::revealWithAnimation);
}

void OnScreenJoystick::Construct(std::shared_ptr<Kestrel::Input::DragGestureHandler> drags,
                                 std::shared_ptr<Kestrel::ICameraRectTransformUtility> camera,
                                 Kestrel::CancellationToken token) {
    // These must be set before Subscribe, which does nothing while there is no drag handler.
    dragGestureHandler = std::move(drags);
    cameraUtility = std::move(camera);
    sessionToken = token;
    // The scene may inject after its start.
    Subscribe();
}

OnScreenJoystick::~OnScreenJoystick() {
    // The drag callbacks hold a raw pointer to this object, so they have to be gone before it is.
    // After OnDestroy this second call finds subscribed false and removes nothing.
    Unsubscribe();
}

void OnScreenJoystick::Awake() {
    drawRect = GetComponent<Kestrel::Engine::RectTransform>();
    canvasGroup = GetComponent<Kestrel::Engine::CanvasGroup>();
    // A bad range would put NaN into the movement; a path naming no control would drive nothing.
    if (!(movementRange > 0) || !std::isfinite(movementRange)) {
        // An invalid stick still gets its start visuals below, but OnDrag turns every gesture
        // away, so isDragging stays false and no value is sent.
        isValid = false;
        Kestrel::Engine::Debug::LogError(fmt::format("OnScreenJoystick \"{}\": movementRange must be a positive number, not {}",
                                                     GetGameObject().Name(), movementRange));
    } else if (Control() == nullptr) {
        isValid = false;
        Kestrel::Engine::Debug::LogError(fmt::format("OnScreenJoystick \"{}\": controlPath \"{}\" names no control",
                                                     GetGameObject().Name(), ControlPath()));
    }
    // An animated stick starts invisible and waits for Reveal. Otherwise the Revealed bit is set
    // together with alpha 1, so that the bit and the picture agree from the start.
    if (revealWithAnimation) {
        if (auto* group = canvasGroup.Get()) {
            group->SetAlpha(0);
        }
    } else {
        visualState |= Revealed;
        if (auto* group = canvasGroup.Get()) {
            group->SetAlpha(1);
        }
    }
}

void OnScreenJoystick::Start() {
    if (auto* t = thumb.Get()) {
        // Remembered before any drag moves the thumb; EndInteraction puts both thumb and ring back
        // here when the reveal is not animated.
        originalAnchoredPosition = t->AnchoredPosition();
    }
    startDragAnchoredPosition = originalAnchoredPosition;
    Subscribe();
}

// Called from both Construct and Start, since injection may come before or after the start. The
// subscribed flag keeps the handlers from being added twice, which would handle each drag twice.
void OnScreenJoystick::Subscribe() {
    if (dragGestureHandler && !subscribed) {
        dragSubscription = dragGestureHandler->OnDrag().Add([this](const Kestrel::Input::DragInput& d) { OnDrag(d); });
        releaseSubscription =
            dragGestureHandler->OnRelease().Add([this](const Kestrel::Input::DragInput& d) { OnRelease(d); });
        subscribed = true;
    }
}

void OnScreenJoystick::OnEnable() {
    visualState &= static_cast<std::uint8_t>(~Disabled);
}

// Stops a running fade and jumps to the alpha it was heading for, so the group is not left half
// transparent. With the Revealed bit set that is 1, otherwise 0.
void OnScreenJoystick::OnDisable() {
    visualState |= Disabled;
    // KillFade returns 0 once the tween manager is gone, so fadeRunning is asked as well to notice
    // a fade that was cut short.
    const bool wasFading = KillFade(this) > 0 || fadeRunning;
    fadeRunning = false;
    if (wasFading) {
        if (auto* group = canvasGroup.Get()) {
            group->SetAlpha((visualState & Revealed) != 0 ? 1.0f : 0.0f);
        }
    }
    OnScreenControl::OnDisable();
}

void OnScreenJoystick::OnDestroy() {
    KillFade(this);
    Unsubscribe();
}

// Removal needs the same handler that gave out the subscriptions. The flag is cleared in any case,
// so repeated calls do no harm.
void OnScreenJoystick::Unsubscribe() {
    if (subscribed && dragGestureHandler) {
        dragGestureHandler->OnDrag().Remove(dragSubscription);
        dragGestureHandler->OnRelease().Remove(releaseSubscription);
    }
    subscribed = false;
}

void OnScreenJoystick::Lock() {
    // Nothing to end while idle.
    if (!isHintShown && isDragging) {
        // Must come before isLocked is set to end the drag cleanly: OnRelease ignores releases
        // while locked, and without this the control would keep the last value sent.
        EndInteraction();
    }
    isLocked = true;
}

// Places ring and thumb on the anchor and reveals them. Without an anchor they are revealed where
// they stand.
void OnScreenJoystick::StartHint() {
    isHintShown = true;
    if (auto* anchor = hintAnchor.Get()) {
        const Vector2 at = anchor->AnchoredPosition();
        if (auto* b = background.Get()) {
            b->SetAnchoredPosition(at);
        }
        if (auto* t = thumb.Get()) {
            t->SetAnchoredPosition(at);
        }
    }
    Reveal();
}

void OnScreenJoystick::EndHint() {
    isHintShown = false;
    Hide();
}

// Moves only the picture of the thumb, for a hint that acts out a drag. The offset counts from the
// anchor: with the anchor at (100, 100), an offset of (20, 0) puts the thumb at (120, 100).
void OnScreenJoystick::SetStickPosition(Vector2 offset) {
    auto* anchor = hintAnchor.Get();
    auto* t = thumb.Get();
    if (anchor != nullptr && t != nullptr) {
        t->SetAnchoredPosition(anchor->AnchoredPosition() + offset);
    }
}

void OnScreenJoystick::OnDrag(const Kestrel::Input::DragInput& drag) {
    if (isLocked || !isValid) {
        return;
    }
    // There is no separate press event: the first drag after a release or a lock opens the
    // interaction, and the same event then moves the stick too.
    if (!isDragging) {
        BeginInteraction(drag);
    }
    MoveStick(drag);
}

void OnScreenJoystick::OnRelease(const Kestrel::Input::DragInput&) {
    if (!isLocked && isDragging) {
        EndInteraction();
    }
}

// Moves the ring under the finger only when the drag starts inside the joystick's own rectangle. A
// drag that starts elsewhere, or without a camera utility, still steers, with the ring left where
// it was.
void OnScreenJoystick::BeginInteraction(const Kestrel::Input::DragInput& drag) {
    auto* rect = drawRect.Get();
    if (rect != nullptr && cameraUtility && cameraUtility->RectangleContainsScreenPoint(*rect, drag.StartPosition)) {
        const Vector2 local =
            cameraUtility->ScreenToLocalInRectangle(*rect, Vector3(drag.StartPosition.x, drag.StartPosition.y, 0));
        startDragAnchoredPosition = local;
        if (auto* b = background.Get()) {
            b->SetAnchoredPosition(local);
        }
        if (auto* t = thumb.Get()) {
            t->SetAnchoredPosition(local);
        }
    }
    isDragging = true;
    Reveal();
}

void OnScreenJoystick::MoveStick(const Kestrel::Input::DragInput& drag) {
    Vector2 delta = drag.EndPosition - drag.StartPosition;
    // Compares squares, so the root is taken only when clamping. A zero offset never gets in here,
    // because the range is positive, and so is never divided by its own length. With a range of
    // 50, an offset of (60, 80) has length 100 and becomes (30, 40).
    if (delta.SqrMagnitude() > movementRange * movementRange) {
        delta = delta / delta.Magnitude() * movementRange;
    }
    // Sent before the checks below, so steering works even without a rectangle or camera. The
    // value's length is at most about 1: the clamped (30, 40) goes out as (0.6, 0.8).
    Send(delta / movementRange);
    const Vector2 point = drag.StartPosition + delta;
    auto* rect = drawRect.Get();
    if (rect == nullptr || !cameraUtility) {
        return;
    }
    if (cameraUtility->RectangleContainsScreenPoint(*rect, point)) {
        if (auto* t = thumb.Get(); t != nullptr && background) {
            // The point is converted in the ring's rectangle, not the joystick's, so the thumb's
            // position is relative to the ring.
            t->SetAnchoredPosition(cameraUtility->ScreenToLocalInRectangle(*background.Get(), Vector3(point.x, point.y, 0)));
        }
    } else {
        Kestrel::Engine::Debug::Log(fmt::format("({}, {}) is not in {} rectangle", point.x, point.y, GetGameObject().Name()));
    }
}

void OnScreenJoystick::EndInteraction() {
    // Zero goes out first; the control would otherwise stay at the last drag value after the
    // finger is lifted.
    Send(Vector2{});
    isDragging = false;
    Hide();
    if (!revealWithAnimation) {
        if (auto* t = thumb.Get()) {
            t->SetAnchoredPosition(originalAnchoredPosition);
        }
        if (auto* b = background.Get()) {
            b->SetAnchoredPosition(originalAnchoredPosition);
        }
        startDragAnchoredPosition = originalAnchoredPosition;
    }
}

void OnScreenJoystick::Send(Vector2 value) {
    SendValueToControl(Kestrel::Engine::InputValue(value));
}

// Returns early when already revealed, so repeated calls do not restart a running fade. The bit is
// set before Fade, because OnDisable reads it to choose the final alpha.
void OnScreenJoystick::Reveal() {
    if ((visualState & Revealed) != 0) {
        return;
    }
    visualState |= Revealed;
    if ((visualState & Disabled) != 0) {
        return;
    }
    Fade(1);
}

void OnScreenJoystick::Hide() {
    if ((visualState & Revealed) == 0) {
        return;
    }
    visualState &= static_cast<std::uint8_t>(~Revealed);
    if ((visualState & Disabled) != 0) {
        return;
    }
    Fade(0);
}

void OnScreenJoystick::Fade(float alpha) {
    // The previous fade goes first, or two tweens would write opposite alphas to the same group.
    KillFade(this);
    fadeRunning = false;
    Kestrel::Engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    // No tween is possible or wanted in these cases, so the final alpha is set at once and
    // fadeRunning stays false.
    if (!revealWithAnimation || revealDuration <= 0 || sessionToken.IsCancellationRequested() ||
        Kestrel::Tween::TweenManager::TryCurrent() == nullptr) {
        group->SetAlpha(alpha);
        return;
    }
    // The tween callbacks capture these references instead of raw pointers and test them on each
    // call, since the group or the joystick may be gone while the tween still runs. The raw this
    // below serves only as the id that KillFade looks for.
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> target(*group);
    Kestrel::Engine::Ref<OnScreenJoystick> self(*this);
    fadeRunning = true;
    Kestrel::Tween::To([target] { return target ? target->Alpha() : 0.0f; },
                       [target](float a) {
                           if (target) {
                               target->SetAlpha(a);
                           }
                       },
                       alpha, revealDuration)
        .SetId(this)
        .OnComplete([self] {
            if (self) {
                self->fadeRunning = false;
            }
        });
}

}  // namespace Cobbleton::Ui
