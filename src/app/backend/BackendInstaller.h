#pragma once

#include <memory>

#include "analytics/api/IAnalyticsSettings.h"
#include "app/backend/IBackendApiSettings.h"
#include "app/network/INetworkClientSettings.h"
#include "platform/di/Installer.h"

namespace Kestrel::Backend {

// The backend module. Into the container it is installed in it binds IUserIdProvider (unless one
// is bound already), IBackendApiSettings, IBackendSessionApi, IBackendStateApi,
// IBackendConfigDeliveryApi, ISessionAnalytics and the analytics service's IAnalyticsService;
// everything else stays in private sub-containers:
//  - the session data: one SessionDataProvider over the session file in the application's
//    persistent data folder, serving the session API, the token delegate and analytics;
//  - the authorization API on the backend client without authentication;
//  - the authenticated backend client (with the token delegate), under which the state,
//    config and session APIs and the analytics service send.
// The container above must offer the engine's WebRequestService and the IClientLogger.
//
// `analyticsInstaller` is the analytics service's installer: it is installed into the analytics
// sub-container (which holds the decorated IAnalyticsSettings) and must bind IAnalyticsService
// there. Without it no analytics service is bound.
//
// Install it with Install<BackendInstaller>(...), which keeps it for the container's life.
class BackendInstaller final : public Di::Installer {
public:
    BackendInstaller(std::shared_ptr<IBackendApiSettings> backendApiSettings,
                     std::shared_ptr<NetworkClient::INetworkClientSettings> networkSettings,
                     std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings,
                     std::shared_ptr<Di::Installer> analyticsInstaller = nullptr);

    void InstallBindings(Di::Container& container) override;

private:
    std::shared_ptr<Di::Container> BindSessionData(Di::Container& container);
    std::shared_ptr<Di::Container> BindAuthorizationApi(Di::Container& container,
                                                        const std::shared_ptr<Di::Container>& sessionData);
    std::shared_ptr<Di::Container> CreateNetworkWithAuthSubContainer(
        Di::Container& container, const std::shared_ptr<Di::Container>& sessionData,
        const std::shared_ptr<Di::Container>& authorization);
    void BindBackendApi(Di::Container& container, Di::Container& network);
    void BindAnalytics(Di::Container& container, Di::Container& network,
                       const std::shared_ptr<Di::Container>& sessionData);

    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
    std::shared_ptr<NetworkClient::INetworkClientSettings> networkSettings_;
    std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings_;
    std::shared_ptr<Di::Installer> analyticsInstaller_;
};

}  // namespace Kestrel::Backend
