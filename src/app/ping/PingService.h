#pragma once

#include <exception>
#include <memory>

#include "app/errors/IErrorHandler.h"
#include "app/network/INetworkClient.h"
#include "app/ping/IPingService.h"
#include "app/ping/PingServiceSettings.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/lifecycle/IFocusService.h"
#include "core/logging/IClientLogger.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"

namespace Cobbleton::App {

// Pings the backend's status address: once at start-up, then again pingEventDelay ms of real time
// after each success, while the application is in the foreground (a return pings at once).
//
// In the periodic run every failure but the run's own cancellation is a failed ping: it is logged
// with its text, the periodic ping is switched off and the error handler is called once, with the
// failure.
class PingService final : public IPingService {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<PingServiceSettings>, std::shared_ptr<IPingServiceUrlResolver>,
        std::shared_ptr<Kestrel::IFocusService>, std::shared_ptr<Kestrel::NetworkClient::INetworkClient>,
        std::shared_ptr<IErrorHandler>, std::shared_ptr<Kestrel::IClientLogger>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    PingService(std::shared_ptr<PingServiceSettings> settings,
                std::shared_ptr<IPingServiceUrlResolver> urlResolver,
                std::shared_ptr<Kestrel::IFocusService> focusService,
                std::shared_ptr<Kestrel::NetworkClient::INetworkClient> networkClient,
                std::shared_ptr<IErrorHandler> errorHandler, std::shared_ptr<Kestrel::IClientLogger> logger,
                Kestrel::CancellationToken sessionToken);
    ~PingService() override;
    PingService(const PingService&) = delete;
    PingService& operator=(const PingService&) = delete;

    Kestrel::Task<bool> Ping(Kestrel::CancellationToken token) override;
    void RunAutoPing() override;
    void StopAutoPing() override;

    bool IsEnabled() const { return isEnabled; }

private:
    // The GET, its log lines and its outcome: true on success, false when cancelled or when it
    // failed (the failure is kept in `failure`). Nothing escapes.
    Kestrel::Task<bool> PingCore(Kestrel::CancellationToken token,
                                 std::shared_ptr<std::exception_ptr> failure);
    void StartPinging();
    Kestrel::Task<void> PeriodicRun();
    void OnFocusLost();
    void OnFocusRegained(float secondsAway);
    void Unsubscribe();

    std::shared_ptr<PingServiceSettings> settings;
    std::shared_ptr<IPingServiceUrlResolver> urlResolver;
    std::shared_ptr<Kestrel::IFocusService> focusService;
    std::shared_ptr<Kestrel::NetworkClient::INetworkClient> networkClient;
    std::shared_ptr<IErrorHandler> errorHandler;
    std::shared_ptr<Kestrel::IClientLogger> logger;
    Kestrel::CancellationToken sessionToken;
    bool isEnabled = false;
    bool subscribed_ = false;
    Kestrel::EventSubscription focusLostSubscription_{};
    Kestrel::EventSubscription focusRegainedSubscription_{};
    // Last: destroying it cancels the periodic run while the members it uses are still whole.
    Kestrel::ReloadableCancellationTokenSource cts{false};
};

}  // namespace Cobbleton::App
