/*
 * Turns the dispatcher's pause signal into a focus-lost event and, on return, into either a
 * focus-regained event with the time away or a reload of the application. Initialize subscribes
 * and Dispose unsubscribes; in between, OnPause does all the work.
 */
#include "core/lifecycle/FocusService.h"

#include <utility>

#include "platform/engine/FrameLoop.h"

namespace Kestrel {

FocusService::FocusService(std::shared_ptr<AppLifecycleDispatcher> lifecycleDispatcher,
                           std::shared_ptr<IAppReloader> appReloader,
                           std::shared_ptr<IClientLogger> clientLogger)
    : lifecycleDispatcher(std::move(lifecycleDispatcher)),
      appReloader(std::move(appReloader)),
      clientLogger(std::move(clientLogger)) {}

void FocusService::Initialize() {
    // The callback holds a bare `this`, so the subscription has to be removed before this object
    // is destroyed.
    pauseSubscription_ = lifecycleDispatcher->OnPause().Add([this](bool isPaused) { OnPause(isPaused); });
}

void FocusService::Dispose() {
    if (pauseSubscription_) {
        lifecycleDispatcher->OnPause().Remove(std::exchange(pauseSubscription_, {}));
    }
}

void FocusService::OnPause(bool isPaused) {
    appIsPaused = isPaused;
    const double now = Engine::FrameLoop::Current().Time().RealtimeSinceStartup();
    if (isPaused) {
        if (clientLogger) {
            clientLogger->Log("lostFocus");
        }
        // A moment, not a duration: the next resume subtracts it.
        timeSincePaused = now;
        onFocusLost_.Raise();
        return;
    }
    if (clientLogger) {
        clientLogger->Log("gainedFocus");
    }
    const double timeAway = now - timeSincePaused;
    // The reload replaces the event, so subscribers told of the loss get no regained call here.
    // 900 s away already counts as long enough.
    if (reloadAllowed && timeAway >= MaxOutOfFocusTimeInSeconds) {
        appReloader->Reload();
        return;
    }
    onFocusRegained_.Raise(static_cast<float>(timeAway));
}

}  // namespace Kestrel
