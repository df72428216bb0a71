#pragma once

#include <memory>

#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel {

// Focus lost and regained from the dispatcher's pause state, timed in real time since start-up
// (which runs on in the background and ignores the time scale).
class FocusService final : public IFocusService, public Di::IInitializable, public Di::IDisposable {
public:
    using Dependencies = Di::Inject<std::shared_ptr<AppLifecycleDispatcher>, std::shared_ptr<IAppReloader>,
                                    Di::Optional<IClientLogger>>;
    using Interfaces = Di::Types<IFocusService, Di::IInitializable, Di::IDisposable>;

    // Away at least this long (and reloading allowed), the application reloads on return.
    static constexpr float MaxOutOfFocusTimeInSeconds = 900;

    FocusService(std::shared_ptr<AppLifecycleDispatcher> lifecycleDispatcher,
                 std::shared_ptr<IAppReloader> appReloader, std::shared_ptr<IClientLogger> clientLogger);

    Event<float>& OnFocusRegained() override { return onFocusRegained_; }
    Event<>& OnFocusLost() override { return onFocusLost_; }
    void AllowApplicationReload() override { reloadAllowed = true; }

    void Initialize() override;
    void Dispose() override;

    bool IsAppPaused() const { return appIsPaused; }

private:
    void OnPause(bool isPaused);

    std::shared_ptr<AppLifecycleDispatcher> lifecycleDispatcher;
    std::shared_ptr<IAppReloader> appReloader;
    std::shared_ptr<IClientLogger> clientLogger;
    Event<float> onFocusRegained_;
    Event<> onFocusLost_;
    EventSubscription pauseSubscription_;
    double timeSincePaused = 0;
    bool reloadAllowed = false;
    bool appIsPaused = false;
};

}  // namespace Kestrel
