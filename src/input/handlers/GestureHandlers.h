/*
 * Declares six touch recognisers that share one press, drag and release interface, so a caller can
 * offer each of them the same active gestures and input id and read the bool answer. Each holds
 * TouchInputSettings through a shared pointer, and results leave through events that listeners
 * subscribe to. The UI and long tap handlers keep per-touch state in members between calls. Swipe,
 * pinch, drag and tap have no such fields, so what they know of a stroke has to come from the
 * ActiveGestures passed in.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "input/gestures/IGestureHandler.h"
#include "input/gestures/TouchInputSettings.h"
#include "input/handlers/GestureInputs.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/ui/EventSystem.h"

namespace Kestrel::Input {

// Swallows touches that start on a UI element; a release over UI raises OnCanvasTap.
class UITouchHandler final : public IGestureHandler, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler, Di::IDisposable>;

    explicit UITouchHandler(std::shared_ptr<TouchInputSettings> inputSettings);
    ~UITouchHandler() override;

    // The event carries no arguments: a listener learns that the canvas was tapped, not where. It
    // is returned by reference so that adding and removing act on the handler's own event.
    Event<>& OnCanvasTap() { return onCanvasTap_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;
    void Dispose() override;

private:
    bool IsPointerOverUI();

    std::shared_ptr<TouchInputSettings> inputSettings;
    Engine::PointerEventData eventData;
    // As a member the list outlives the call that fills it, so earlier results stay in it until it
    // is cleared or refilled.
    std::vector<Engine::RaycastResult> screenCastResults;
    // One flag for the whole handler, not one per input id, so all fingers share it.
    bool isBlocked = false;
    bool enhancedTouch = false;
    Event<> onCanvasTap_;
};

// Receivers of long taps (nothing implements it yet).
class IInputLongTapHandler {
public:
    // Virtual, so that deleting a receiver through this interface runs the destructor of the
    // implementing class.
    virtual ~IInputLongTapHandler() = default;
    virtual void OnStart(const LongTapInput& input) = 0;
    virtual void OnUpdate(const LongTapInput& input) = 0;
    virtual void OnFinish(const LongTapInput& input) = 0;
    virtual void OnCancel(const LongTapInput& input) = 0;
};

// Watches every touch without taking it: held long enough without moving far, a touch starts a long
// tap, which updates every frame and finishes `longtapDuration` later. Counted in scaled frame time.
class LongTapGestureHandler final : public IGestureHandler, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler, Di::IDisposable>;

    explicit LongTapGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings);
    ~LongTapGestureHandler() override;

    // All four events pass the input by const reference. A listener that wants the values after
    // its callback returns has to copy the struct.
    Event<const LongTapInput&>& OnStart() { return onStart_; }
    Event<const LongTapInput&>& OnUpdate() { return onUpdate_; }
    Event<const LongTapInput&>& OnFinish() { return onFinish_; }
    Event<const LongTapInput&>& OnCancel() { return onCancel_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;
    // Cancels a running long tap without raising anything more.
    void Dispose() override;

    // Tests that a task is stored, not that it is still pending. A completed task left in
    // handleTask would still count as running, so whatever ends a long tap has to reset the
    // optional.
    bool IsRunning() const { return handleTask.has_value(); }
    // Refers to the handler's own record: it shows later changes and is valid only while the
    // handler lives. Before any press it holds the defaults, such as InputId 0, so the record
    // alone does not prove that there was a touch.
    const LongTapInput& PressGesture() const { return pressGesture; }

private:
    // The token comes by value so that a coroutine body keeps its own copy across suspensions. A
    // reference could dangle once the caller had returned.
    Task<> HandleLongTap(CancellationToken token);
    void Cancel(const ActiveGestures& gestures);

    std::shared_ptr<TouchInputSettings> inputSettings;
    LongTapInput pressGesture;
    // Null until a source is made. The handler is its sole owner, so assigning a new source
    // destroys the previous one.
    std::unique_ptr<CancellationTokenSource> cancellationTokenSource;
    // Members are destroyed in reverse order, so the four events below go before this task. A task
    // that could still raise one of them must be ended before member destruction begins.
    std::optional<Task<>> handleTask;
    Event<const LongTapInput&> onStart_;
    Event<const LongTapInput&> onUpdate_;
    Event<const LongTapInput&> onFinish_;
    Event<const LongTapInput&> onCancel_;
};

// A quick, straight, single-finger stroke.
class SwipeGestureHandler final : public IGestureHandler, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler, Di::IDisposable>;

    explicit SwipeGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings);

    Event<const SwipeInput&>& OnSwipe() { return onSwipe_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;
    void Dispose() override;

private:
    // Receives the whole set of gestures and no input id, so the stroke is judged without knowing
    // which finger caused the call.
    bool TrySwipe(const ActiveGestures& gestures);

    std::shared_ptr<TouchInputSettings> inputSettings;
    Event<const SwipeInput&> onSwipe_;
};

// Two fingers whose separation changes.
class PinchGestureHandler final : public IGestureHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler>;

    // Unlike the other five handlers, this one does not list IDisposable, so a container has no
    // Dispose to call on it; the event and the settings reference go with the destructor.
    explicit PinchGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings);

    Event<const PinchInput&>& OnPinch() { return onPinch_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;

private:
    bool TryPinch(const ActiveGestures& gestures);

    std::shared_ptr<TouchInputSettings> inputSettings;
    Event<const PinchInput&> onPinch_;
};

// A slow stroke far enough from its press: OnDrag per passing move, OnRelease at the lift.
class DragGestureHandler final : public IGestureHandler, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler, Di::IDisposable>;

    explicit DragGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings);

    Event<const DragInput&>& OnDrag() { return onDrag_; }
    Event<const DragInput&>& OnRelease() { return onRelease_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;
    void Dispose() override;

private:
    // Const, like Record, so checking a move or building its record cannot alter dragCorrection or
    // other plain members. A rejected move therefore leaves nothing to undo.
    bool Passes(const ActiveGestures& gestures) const;
    // Builds a new DragInput on each call and returns it by value, so the record shares no storage
    // with the handler.
    DragInput Record(const ActiveGestures& gestures) const;

    std::shared_ptr<TouchInputSettings> inputSettings;
    // Fixed at construction: a later change of screen height is not picked up.
    float dragCorrection = 1;
    Event<const DragInput&> onDrag_;
    Event<const DragInput&> onRelease_;
};

// A short, single-finger touch that nobody else took.
class TapGestureHandler final : public IGestureHandler, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<TouchInputSettings>>;
    using Interfaces = Di::Types<IGestureHandler, Di::IDisposable>;

    explicit TapGestureHandler(std::shared_ptr<TouchInputSettings> inputSettings);

    // SceneTappingController adds its listener through this reference and later removes it the
    // same way, with the subscription that Add returned. Returning a copy would make that removal
    // miss the real event.
    Event<const TapInput&>& OnTap() { return onTap_; }

    bool TryHandlePress(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleDrag(const ActiveGestures& gestures, std::int32_t inputId) override;
    bool TryHandleRelease(const ActiveGestures& gestures, std::int32_t inputId) override;
    void Dispose() override;

private:
    std::shared_ptr<TouchInputSettings> inputSettings;
    Event<const TapInput&> onTap_;
};

}  // namespace Kestrel::Input
