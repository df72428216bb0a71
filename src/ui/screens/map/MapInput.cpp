/*
 * Forwards pinch and drag gestures as zoom and move events between Initialize and Dispose. Either
 * gesture handler may be absent, and its event is then never raised.
 */
#include "ui/screens/map/MapInput.h"

#include "input/handlers/GestureHandlers.h"
#include "input/handlers/GestureInputs.h"

namespace Cobbleton::Ui {

MapInput::MapInput(std::shared_ptr<Kestrel::Input::PinchGestureHandler> pinchGestureHandler,
                   std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler)
    : pinchGestureHandler(std::move(pinchGestureHandler)), dragGestureHandler(std::move(dragGestureHandler)) {}

void MapInput::Initialize() {
    // A repeated call would overwrite the stored subscriptions, and Dispose could then remove only
    // the newer ones.
    if (subscribed) {
        return;
    }
    subscribed = true;
    if (pinchGestureHandler) {
        pinchSubscription =
            pinchGestureHandler->OnPinch().Add([this](const Kestrel::Input::PinchInput& input) { HandlePinch(input); });
    }
    if (dragGestureHandler) {
        dragSubscription =
            dragGestureHandler->OnDrag().Add([this](const Kestrel::Input::DragInput& input) { HandleDrag(input); });
    }
}

void MapInput::Dispose() {
    if (!subscribed) {
        return;
    }
    // Clearing the flag lets a later Initialize subscribe again.
    subscribed = false;
    if (pinchGestureHandler) {
        pinchGestureHandler->OnPinch().Remove(pinchSubscription);
    }
    if (dragGestureHandler) {
        dragGestureHandler->OnDrag().Remove(dragSubscription);
    }
}

void MapInput::HandlePinch(const Kestrel::Input::PinchInput& input) {
    const bool expands = input.direction == Kestrel::Input::PinchInput::Direction::Expand;
    // The handler's distance gets its sign from the direction: 12 while expanding raises 12, and
    // 12 in the other direction raises -12.
    onZoom.Raise(expands ? input.distance : -input.distance);
}

void MapInput::HandleDrag(const Kestrel::Input::DragInput& input) {
    onMove.Raise(input.DragOffset);
}

}  // namespace Cobbleton::Ui
