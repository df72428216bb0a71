/*
 * Declares the bridge between the controls map and those who follow pointers. Subscribers such as
 * InteractionDispatcher attach to its two events, while its lifecycle methods tie it to the shared
 * map.
 */
#pragma once

#include <memory>

#include "input/gestures/PointerInput.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Engine {
struct InputActionCallbackContext;
}

namespace Kestrel::Input {

class ControlsMap;

// The "Pointer/Touch" action turned into press-or-move and release events, with the input
// system's time stamp. The mouse is pointer -1.
class PointerInputManager final : public Di::IInitializable, public Di::IDisposable {
public:
    // The dispatcher tells gestures apart by this id, so it must differ from the touch ids in use.
    static constexpr std::int32_t leftMouseInputId = -1;

    using Dependencies = Di::Inject<std::shared_ptr<ControlsMap>>;
    using Interfaces = Di::Types<Di::IInitializable, Di::IDisposable>;

    explicit PointerInputManager(std::shared_ptr<ControlsMap> input);
    ~PointerInputManager() override;

    // A subscriber must itself tell a new press from a move, by whether it already knows the
    // pointerId.
    Event<PointerInput, double>& Pressed() { return pressed_; }
    Event<PointerInput, double>& Released() { return released_; }

    void Initialize() override;
    void Dispose() override;
    void Enable();
    void Disable();
    void SyncBindingMask();

private:
    void OnAction(Engine::InputActionCallbackContext& context);

    // Null once disposed; Enable, Disable and SyncBindingMask then do nothing.
    std::shared_ptr<ControlsMap> input;
    Event<PointerInput, double> pressed_;
    Event<PointerInput, double> released_;
    EventSubscription performed_;
    EventSubscription canceled_;
};

}  // namespace Kestrel::Input
