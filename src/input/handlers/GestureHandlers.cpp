/*
 * Recognises UI touches, long taps, swipes, pinches, drags and taps from the measures kept in
 * ActiveGesture. The dispatcher calls a handler with a press, move or release; the handler checks
 * the gesture list against the shared TouchInputSettings, raises its event and returns true to
 * claim the pointers, or returns false to let the next one try. Long tap works differently: it
 * starts a coroutine that counts frame time, and its callbacks just start or cancel it. Handlers
 * for a single pointer look at the first gesture in the list.
 */
#include "input/handlers/GestureHandlers.h"

#include "platform/async/FrameWaits.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputSystem.h"

namespace Kestrel::Input {

using Engine::Vector2;

namespace {

constexpr float MinDirectionLength = 1e-5f;

// Very short vectors give zero, which avoids dividing by a length near zero.
Vector2 NormalizedOrZero(Vector2 v) {
    const float length = v.Magnitude();
    return length > MinDirectionLength ? v / length : Vector2{};
}

// Duration and progress are left at their initial values; the long tap coroutine fills them in as
// time passes.
LongTapInput LongTapFrom(const ActiveGesture& gesture) {
    LongTapInput input;
    input.InputId = gesture.InputId;
    input.StartPosition = gesture.StartPosition;
    input.PreviousPosition = gesture.PreviousPosition;
    input.EndPosition = gesture.EndPosition;
    return input;
}

}  // namespace

// UI touch.

UITouchHandler::UITouchHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {
    screenCastResults.reserve(16);
    // Touch support needs a running engine. The flag records that it was enabled here, so Dispose
    // disables it just once and not when it was never enabled.
    if (Engine::Runtime::TryCurrent() != nullptr) {
        Engine::EnhancedTouchSupport::Enable();
        enhancedTouch = true;
    }
}

UITouchHandler::~UITouchHandler() {
    Dispose();
}

void UITouchHandler::Dispose() {
    onCanvasTap_.Clear();
    if (enhancedTouch) {
        enhancedTouch = false;
        // The engine may already be gone when the handler is destroyed, so it is looked up again.
        if (Engine::Runtime::TryCurrent() != nullptr) {
            Engine::EnhancedTouchSupport::Disable();
        }
    }
}

// Without an event system or a running engine nothing counts as UI. Otherwise one touch that hits
// a UI element is enough, whichever pointer the current event belongs to.
bool UITouchHandler::IsPointerOverUI() {
    Engine::EventSystem* eventSystem = Engine::EventSystem::Current();
    if (eventSystem == nullptr || Engine::Runtime::TryCurrent() == nullptr) {
        return false;
    }
    for (const Engine::Touch& touch : Engine::Touch::ActiveTouches()) {
        eventData.position = touch.screenPosition;
        // The result list is reused between raycasts, so hits from the previous touch must be
        // removed before the emptiness test.
        screenCastResults.clear();
        eventSystem->RaycastAll(eventData, screenCastResults);
        if (!screenCastResults.empty()) {
            return true;
        }
    }
    return false;
}

// The answer is kept for the moves that follow. Returning true makes this first handler the active
// one, which shuts the other gestures out until the pointers are up.
bool UITouchHandler::TryHandlePress(const ActiveGestures&, std::int32_t) {
    isBlocked = IsPointerOverUI();
    return isBlocked;
}

bool UITouchHandler::TryHandleDrag(const ActiveGestures&, std::int32_t) {
    return isBlocked;
}

bool UITouchHandler::TryHandleRelease(const ActiveGestures&, std::int32_t) {
    // The block ends here, and the UI test is made afresh, so the canvas tap depends on where the
    // touches are at release and not on where they began.
    isBlocked = false;
    if (!IsPointerOverUI()) {
        return false;
    }
    onCanvasTap_.Raise();
    return true;
}

// Long tap.

LongTapGestureHandler::LongTapGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {}

LongTapGestureHandler::~LongTapGestureHandler() {
    Dispose();
}

void LongTapGestureHandler::Dispose() {
    // The running task ends at once, inside Cancel, raising nothing.
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
    }
    handleTask.reset();
    onStart_.Clear();
    onUpdate_.Clear();
    onFinish_.Clear();
    onCancel_.Clear();
}

// A filled handleTask means a long tap is in progress, so a second finger does not restart it. The
// answer is false even when one starts, leaving the press to the later handlers.
bool LongTapGestureHandler::TryHandlePress(const ActiveGestures& gestures, std::int32_t) {
    if (handleTask || gestures.empty()) {
        return false;
    }
    // The record must be in place before the coroutine starts, since the coroutine raises its
    // events with it. Its fresh duration of 0 also drops what the previous long tap left.
    pressGesture = LongTapFrom(gestures.front());
    cancellationTokenSource = std::make_unique<CancellationTokenSource>();
    handleTask = HandleLongTap(cancellationTokenSource->Token());
    return false;
}

bool LongTapGestureHandler::TryHandleDrag(const ActiveGestures& gestures, std::int32_t) {
    // With the default 0.02 and a longer side of 1920 pixels, straying about 38.4 pixels from the
    // start ends the long tap.
    if (handleTask && !gestures.empty() && gestures.front().Distance >= inputSettings->maxLongTapDistance) {
        Cancel(gestures);
    }
    return false;
}

bool LongTapGestureHandler::TryHandleRelease(const ActiveGestures& gestures, std::int32_t) {
    // While the hold is still being counted LongTapDuration is 0, so an early release cancels too,
    // and subscribers can receive onCancel without an onStart before it.
    if (handleTask && pressGesture.LongTapDuration < inputSettings->longtapDuration) {
        Cancel(gestures);
    }
    return false;
}

// Callers must have checked handleTask, as the token source is made along with it. The task is
// stopped and dropped before the event goes out, so a subscriber finds no long tap running.
void LongTapGestureHandler::Cancel(const ActiveGestures& gestures) {
    cancellationTokenSource->Cancel();
    handleTask.reset();
    onCancel_.Raise(gestures.empty() ? LongTapInput{} : LongTapFrom(gestures.front()));
}

// Counts two stretches of frame time: the hold, ended by onStart, and the long tap itself, with an
// onUpdate per frame and onFinish at the end. With the defaults and frames of 0.25 seconds the
// hold takes 2 steps, then 12 updates follow, with progress going from about 0.08 to 1.
Task<> LongTapGestureHandler::HandleLongTap(CancellationToken token) {
    // Every wait ends at once when cancelled, and nothing of `this` is touched after that.
    float counter = 0;
    while (counter < inputSettings->minLongtapDuration) {
        if (token.IsCancellationRequested()) {
            co_return;
        }
        counter += Engine::FrameLoop::Current().Time().DeltaTime();
        const bool canceled = co_await NextFrame(token).SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
    // The second stretch is timed from the start event, so the hold does not count towards
    // longtapDuration.
    counter = 0;
    onStart_.Raise(pressGesture);
    {
        const bool canceled = co_await NextFrame(token).SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
    while (counter < inputSettings->longtapDuration) {
        if (token.IsCancellationRequested()) {
            co_return;
        }
        counter += Engine::FrameLoop::Current().Time().DeltaTime();
        pressGesture.LongTapDuration = counter;
        // Not clamped: a step from 2.9 to 3.1 seconds with a limit of 3 reports about 1.03. A
        // limit of 0 skips the loop, so it never divides by zero.
        pressGesture.Progress = counter / inputSettings->longtapDuration;
        onUpdate_.Raise(pressGesture);
        const bool canceled = co_await NextFrame(token).SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
    onFinish_.Raise(pressGesture);
    handleTask.reset();
}

// Swipe.

SwipeGestureHandler::SwipeGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {}

void SwipeGestureHandler::Dispose() {
    onSwipe_.Clear();
}

bool SwipeGestureHandler::TryHandlePress(const ActiveGestures&, std::int32_t) {
    return false;
}

bool SwipeGestureHandler::TryHandleDrag(const ActiveGestures& gestures, std::int32_t) {
    return TrySwipe(gestures);
}

bool SwipeGestureHandler::TryHandleRelease(const ActiveGestures& gestures, std::int32_t) {
    return TrySwipe(gestures);
}

// Moves and releases share this test, so a swipe can be raised while the finger is still down. A
// second pointer in contact rules it out.
bool SwipeGestureHandler::TrySwipe(const ActiveGestures& gestures) {
    if (gestures.size() != 1) {
        return false;
    }
    const ActiveGesture& g = gestures.front();
    const double duration = g.EndTime - g.StartTime;
    // The swipe must be far enough, quick enough and straight enough. A duration equal to
    // maxSwipeDuration still passes here, while the drag handler needs a longer one, so one
    // gesture state cannot satisfy both.
    if (g.RelativeTravelDistance < inputSettings->minSwipeDistance || duration > inputSettings->maxSwipeDuration ||
        g.SwipeDirectionSameness < inputSettings->swipeDirectionSamenessThreshold) {
        return false;
    }
    SwipeInput input;
    input.InputId = g.InputId;
    input.StartPosition = g.StartPosition;
    input.PreviousPosition = g.PreviousPosition;
    input.EndPosition = g.EndPosition;
    input.SwipeDirection = NormalizedOrZero(g.EndPosition - g.StartPosition);
    // With no time elapsed the velocities keep their initial values instead of dividing by zero.
    // For example, 300 pixels in 0.04 seconds give 7500 pixels per second.
    if (duration > 0) {
        input.SwipeVelocity = static_cast<float>(static_cast<double>(g.TravelDistance) / duration);
        input.RelativeSwipeVelocity = static_cast<float>(static_cast<double>(g.RelativeTravelDistance) / duration);
    }
    input.TravelDistance = g.TravelDistance;
    input.RelativeTravelDistance = g.RelativeTravelDistance;
    input.SwipeDuration = duration;
    input.SwipeSameness = g.SwipeDirectionSameness;
    onSwipe_.Raise(input);
    return true;
}

// Pinch.

PinchGestureHandler::PinchGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {}

// The second finger's press claims the pointers before any movement, provided no other handler has
// done so, which keeps its moves from becoming drags or taps.
bool PinchGestureHandler::TryHandlePress(const ActiveGestures& gestures, std::int32_t) {
    return gestures.size() == 2;
}

bool PinchGestureHandler::TryHandleDrag(const ActiveGestures& gestures, std::int32_t) {
    return TryPinch(gestures);
}

bool PinchGestureHandler::TryHandleRelease(const ActiveGestures& gestures, std::int32_t) {
    return TryPinch(gestures);
}

bool PinchGestureHandler::TryPinch(const ActiveGestures& gestures) {
    if (gestures.size() != 2) {
        return false;
    }
    const ActiveGesture& a = gestures[0];
    const ActiveGesture& b = gestures[1];
    const Vector2 end = a.EndPosition - b.EndPosition;
    const Vector2 previous = a.PreviousPosition - b.PreviousPosition;
    // Compares squared distances between the fingers. Going from 100 to 110 pixels apart gives
    // 12100 - 10000 = 2100, above the default threshold of 1 and positive, so the pinch expands.
    const float change = end.SqrMagnitude() - previous.SqrMagnitude();
    if (std::abs(change) < inputSettings->minPinchDistance) {
        return false;
    }
    PinchInput input;
    // This is the squared length of the change in the vector between the fingers, 100 in that
    // example, so turning the fingers around each other adds to it too.
    input.distance = (end - previous).SqrMagnitude();
    input.direction = change > 0 ? PinchInput::Direction::Expand : PinchInput::Direction::Shrink;
    onPinch_.Raise(input);
    return true;
}

// Drag.

DragGestureHandler::DragGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {
    // The plain name means the constructor parameter, which has already been moved from, hence
    // this->. The factor is worked out once and does not follow later changes of screen size;
    // without a running engine it is 1.
    dragCorrection = Engine::Runtime::TryCurrent() != nullptr ? this->inputSettings->DragCorrection() : 1.0f;
}

void DragGestureHandler::Dispose() {
    onDrag_.Clear();
    onRelease_.Clear();
}

bool DragGestureHandler::Passes(const ActiveGestures& gestures) const {
    if (gestures.empty()) {
        return false;
    }
    const ActiveGesture& g = gestures.front();
    // With the defaults on a longer side of 1920 pixels, the pointer must be at least 19.2 pixels
    // from its start and down for more than 0.05 seconds. Coming back near the start makes the
    // test fail again.
    return g.Distance >= inputSettings->minDragDistance && g.EndTime - g.StartTime > inputSettings->maxSwipeDuration;
}

// The list must not be empty; both callers make sure of it through Passes.
DragInput DragGestureHandler::Record(const ActiveGestures& gestures) const {
    const ActiveGesture& g = gestures.front();
    DragInput input;
    input.InputId = g.InputId;
    input.StartPosition = g.StartPosition;
    input.PreviousPosition = g.PreviousPosition;
    input.EndPosition = g.EndPosition;
    input.DragOffset = g.EndPosition - g.PreviousPosition;
    // On a screen 1080 pixels high, with the default settings, an offset of 9 pixels becomes 32.
    input.CameraRelativeDragOffset = input.DragOffset * dragCorrection;
    input.DragDuration = g.EndTime - g.StartTime;
    input.TravelDistance = g.TravelDistance;
    input.RelativeTravelDistance = g.RelativeTravelDistance;
    return input;
}

bool DragGestureHandler::TryHandlePress(const ActiveGestures&, std::int32_t) {
    return false;
}

bool DragGestureHandler::TryHandleDrag(const ActiveGestures& gestures, std::int32_t) {
    if (!Passes(gestures)) {
        return false;
    }
    onDrag_.Raise(Record(gestures));
    return true;
}

// A release on the last known spot leaves both stored positions alone, so DragOffset then still
// holds the last accepted move.
bool DragGestureHandler::TryHandleRelease(const ActiveGestures& gestures, std::int32_t) {
    if (!Passes(gestures)) {
        return false;
    }
    onRelease_.Raise(Record(gestures));
    return true;
}

// Tap.

TapGestureHandler::TapGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings)
    : inputSettings(std::move(inputSettings)) {}

void TapGestureHandler::Dispose() {
    onTap_.Clear();
}

bool TapGestureHandler::TryHandlePress(const ActiveGestures&, std::int32_t) {
    return false;
}

bool TapGestureHandler::TryHandleDrag(const ActiveGestures&, std::int32_t) {
    return false;
}

bool TapGestureHandler::TryHandleRelease(const ActiveGestures& gestures, std::int32_t) {
    // The dispatcher removes the released pointer after this call, so a size of 1 means that no
    // other finger is down.
    if (gestures.size() != 1) {
        return false;
    }
    const ActiveGesture& g = gestures.front();
    // Both limits are inclusive. With the default duration limit of 0.2, a press of 0.15 seconds
    // passes and one of 0.25 does not.
    if (g.Distance > inputSettings->maxTapDrift || g.EndTime - g.StartTime > inputSettings->maxTapDuration) {
        return false;
    }
    // The values are passed by position, so their order must match TapInput. The last one is the
    // release time itself, not a duration.
    onTap_.Raise(TapInput{g.StartPosition, g.EndPosition, g.EndTime - g.StartTime, g.RelativeTravelDistance, g.EndTime});
    return true;
}

}  // namespace Kestrel::Input
