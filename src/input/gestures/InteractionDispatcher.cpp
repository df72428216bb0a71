/*
 * Turns pointer events into gesture lists and routes them to the gesture handlers. A press event
 * for an unknown pointer starts a gesture, one for a known pointer counts as a move, and a release
 * updates, offers and then removes the gesture. The list and the active handler are shared by
 * these paths, so a change to one path must keep the two in step.
 */
#include "input/gestures/InteractionDispatcher.h"

#include <algorithm>
#include <exception>

#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "input/gestures/PointerInputManager.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Input {

InteractionDispatcher::InteractionDispatcher(std::shared_ptr<PointerInputManager> inputManager,
                                             std::vector<std::shared_ptr<IGestureHandler>> gestureHandlers,
                                             std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher)
    : inputManager(std::move(inputManager)),
      gestureHandlers(std::move(gestureHandlers)),
      appLifecycleDispatcher(std::move(appLifecycleDispatcher)) {
    activeGestures.reserve(ExpectedPointers);
}

InteractionDispatcher::~InteractionDispatcher() {
    Dispose();
}

void InteractionDispatcher::Initialize() {
    pressedSubscription_ =
        inputManager->Pressed().Add([this](PointerInput input, double time) { OnPressed(input, time); });
    releasedSubscription_ =
        inputManager->Released().Add([this](PointerInput input, double time) { OnReleased(input, time); });
    // The lifecycle dispatcher may be null; pauses are then not followed.
    if (appLifecycleDispatcher) {
        pauseSubscription_ = appLifecycleDispatcher->OnPause().Add([this](bool isPaused) {
            if (isPaused) {
                Reset();
            }
        });
    }
}

// The subscribed callbacks capture this, so they must be removed before the object goes. The
// handler list is emptied together with activeHandler, which points into it without owning.
void InteractionDispatcher::Dispose() {
    gestureHandlers.clear();
    activeHandler = nullptr;
    if (inputManager) {
        inputManager->Pressed().Remove(pressedSubscription_);
        inputManager->Released().Remove(releasedSubscription_);
    }
    if (appLifecycleDispatcher) {
        appLifecycleDispatcher->OnPause().Remove(pauseSubscription_);
    }
    pressedSubscription_ = {};
    releasedSubscription_ = {};
    pauseSubscription_ = {};
}

// A pointer still down after a reset is unknown to Find, so its next move starts a new gesture at
// that place and is offered as a press.
void InteractionDispatcher::Reset() {
    activeGestures.clear();
    activeHandler = nullptr;
}

// The result points into the vector and is valid until the list next changes.
ActiveGesture* InteractionDispatcher::Find(std::int32_t inputId) {
    for (ActiveGesture& gesture : activeGestures) {
        if (gesture.InputId == inputId) {
            return &gesture;
        }
    }
    return nullptr;
}

bool InteractionDispatcher::Call(IGestureHandler& handler, Slot slot, const ActiveGestures& gestures,
                                 std::int32_t inputId) {
    switch (slot) {
        case Slot::Press:
            return handler.TryHandlePress(gestures, inputId);
        case Slot::Drag:
            return handler.TryHandleDrag(gestures, inputId);
        case Slot::Release:
            return handler.TryHandleRelease(gestures, inputId);
    }
    return false;
}

void InteractionDispatcher::Offer(Slot slot, std::int32_t inputId) {
    try {
        if (activeHandler != nullptr) {
            (void)Call(*activeHandler, slot, activeGestures, inputId);
            return;
        }
        for (const auto& handler : gestureHandlers) {
            if (Call(*handler, slot, activeGestures, inputId)) {
                // The raw pointer stays valid because gestureHandlers holds the owner.
                activeHandler = handler.get();
                break;
            }
        }
    } catch (...) {
        // An exception ends the round: if the third handler throws, the fourth does not get this
        // event, and activeHandler stays as it was.
        Engine::Debug::LogException(std::current_exception());
    }
}

void InteractionDispatcher::OnPressed(const PointerInput& input, double time) {
    if (ActiveGesture* gesture = Find(input.pointerId)) {
        gesture->SubmitPoint(input.rawPosition, time);
        Offer(Slot::Drag, input.pointerId);
        return;
    }
    activeGestures.emplace_back(input.pointerId, input.rawPosition, time);
    Offer(Slot::Press, input.pointerId);
}

void InteractionDispatcher::OnReleased(const PointerInput& input, double time) {
    ActiveGesture* gesture = Find(input.pointerId);
    if (gesture == nullptr) {
        return;
    }
    // The final point goes in first, so the handlers judge the gesture with its release position
    // and time.
    gesture->SubmitPoint(input.rawPosition, time);
    const std::int32_t inputId = input.pointerId;
    // The released pointer is still in the list here, which is why a tap is tested with one
    // gesture and a pinch release with two.
    Offer(Slot::Release, inputId);
    // A handler may have reset the list meanwhile (a pause raised from a subscriber).
    std::erase_if(activeGestures, [inputId](const ActiveGesture& g) { return g.InputId == inputId; });
    // After a two-finger pinch the first release leaves one gesture and the handler stays active.
    // The second empties the list and frees the next press for the whole row of handlers.
    if (activeGestures.empty()) {
        activeHandler = nullptr;
    }
}

}  // namespace Kestrel::Input
