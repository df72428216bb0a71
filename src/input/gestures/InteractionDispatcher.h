#pragma once

#include <memory>
#include <vector>

#include "input/gestures/IGestureHandler.h"
#include "input/gestures/PointerInput.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel {
class AppLifecycleDispatcher;
}

namespace Kestrel::Input {

class PointerInputManager;

// Keeps one gesture per pointer in contact and offers each event to the handlers in order. The
// first handler that takes an event gets every later event of every pointer alone, until the last
// pointer is up. Handler failures are logged, never passed on; a release always drops its gesture.
// A pause forgets every gesture.
class InteractionDispatcher final : public Di::IInitializable, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<PointerInputManager>, std::vector<std::shared_ptr<IGestureHandler>>,
                                    std::shared_ptr<AppLifecycleDispatcher>>;
    using Interfaces = Di::Types<Di::IInitializable, Di::IDisposable>;

    // Room for this many pointers is made once.
    static constexpr std::size_t ExpectedPointers = 10;

    InteractionDispatcher(std::shared_ptr<PointerInputManager> inputManager,
                          std::vector<std::shared_ptr<IGestureHandler>> gestureHandlers,
                          std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher);
    ~InteractionDispatcher() override;

    void Initialize() override;
    void Dispose() override;
    void Reset();

    // The event entry points (the pointer manager's events call them).
    void OnPressed(const PointerInput& input, double time);
    void OnReleased(const PointerInput& input, double time);

    const ActiveGestures& Gestures() const { return activeGestures; }

private:
    enum class Slot { Press, Drag, Release };
    ActiveGesture* Find(std::int32_t inputId);
    void Offer(Slot slot, std::int32_t inputId);
    static bool Call(IGestureHandler& handler, Slot slot, const ActiveGestures& gestures, std::int32_t inputId);

    std::shared_ptr<PointerInputManager> inputManager;
    std::vector<std::shared_ptr<IGestureHandler>> gestureHandlers;
    ActiveGestures activeGestures;
    IGestureHandler* activeHandler = nullptr;
    std::shared_ptr<AppLifecycleDispatcher> appLifecycleDispatcher;
    EventSubscription pressedSubscription_;
    EventSubscription releasedSubscription_;
    EventSubscription pauseSubscription_;
};

}  // namespace Kestrel::Input
