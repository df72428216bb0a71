/*
 * Listens to the touch action of the controls map and raises Pressed or Released for it.
 * Initialize subscribes and enables the map, OnAction translates each callback, and Dispose undoes
 * the subscription and lets the map go.
 */
#include "input/gestures/PointerInputManager.h"

#include "input/controls/ControlsMap.h"
#include "platform/engine/input/InputDevice.h"

namespace Kestrel::Input {

PointerInputManager::PointerInputManager(std::shared_ptr<ControlsMap> input) : input(std::move(input)) {}

PointerInputManager::~PointerInputManager() {
    Dispose();
}

void PointerInputManager::Initialize() {
    InputAction& touch = input->Pointer().Touch();
    performed_ = touch.PerformedEvent().Add([this](InputActionCallbackContext& context) { OnAction(context); });
    canceled_ = touch.CanceledEvent().Add([this](InputActionCallbackContext& context) { OnAction(context); });
    // An empty optional sets no mask, so no binding is filtered out.
    input->SetBindingMask(std::nullopt);
    input->Enable();
}

void PointerInputManager::Dispose() {
    if (!input) {
        return;
    }
    // The container may have disposed the map first; its actions are then left alone and just the
    // reference is dropped.
    if (!input->IsDisposed()) {
        input->Disable();
        InputAction& touch = input->Pointer().Touch();
        touch.PerformedEvent().Remove(performed_);
        touch.CanceledEvent().Remove(canceled_);
    }
    // The null pointer makes a second Dispose, such as the destructor's, return at once.
    input.reset();
}

void PointerInputManager::Enable() {
    if (input && !input->IsDisposed()) {
        input->Enable();
    }
}

void PointerInputManager::Disable() {
    if (input && !input->IsDisposed()) {
        input->Disable();
    }
}

void PointerInputManager::SyncBindingMask() {
    if (input && !input->IsDisposed()) {
        input->SetBindingMask(std::nullopt);
    }
}

void PointerInputManager::OnAction(InputActionCallbackContext& context) {
    PointerInput pointer = context.ReadValue<PointerInput>();
    // The mouse gets its fixed id whatever the composite read for pointerId.
    if (context.control != nullptr && context.control->Device().IsA("Mouse")) {
        pointer.pointerId = leftMouseInputId;
    }
    // Contact decides, not which of the two action events fired, so a performed action without
    // contact is also a release.
    if (pointer.isContact) {
        pressed_.Raise(pointer, context.time);
    } else {
        released_.Raise(pointer, context.time);
    }
}

}  // namespace Kestrel::Input
