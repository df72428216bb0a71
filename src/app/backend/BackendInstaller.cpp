/*
 * Wires the backend's objects as a tree of containers and exposes a few of their interfaces in the
 * container it is installed in. InstallBindings runs in order of dependency: the session data
 * comes first, the authorization API draws on it, the authenticated network draws on both, and the
 * backend APIs and analytics hang below that network. The helpers hand sub-containers to one
 * another, and FromSubContainerResolve carries single services from one branch to the next.
 */
#include "app/backend/BackendInstaller.h"

#include "analytics/api/IAnalyticsService.h"
#include "app/backend/AnalyticsSettingsProvider.h"
#include "app/backend/AuthorizationApi.h"
#include "app/backend/BackendNetworkClientInstaller.h"
#include "app/backend/SessionCredentials.h"
#include "app/backend/BackendNetworkUtility.h"
#include "app/backend/BackendSessionApi.h"
#include "app/backend/BackendStateApi.h"
#include "app/backend/ConfigDeliveryApi.h"
#include "app/backend/LibraryJsonConverter.h"
#include "app/backend/SessionDataProvider.h"
#include "app/backend/StateApi.h"
#include "app/backend/UserIdProvider.h"
#include "app/network/INetworkClient.h"
#include "core/storage/PersistentStorage.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/app/Application.h"

namespace Kestrel::Backend {

BackendInstaller::BackendInstaller(std::shared_ptr<IBackendApiSettings> backendApiSettings,
                                   std::shared_ptr<NetworkClient::INetworkClientSettings> networkSettings,
                                   std::shared_ptr<Analytics::IAnalyticsSettings> analyticsSettings,
                                   std::shared_ptr<Di::Installer> analyticsInstaller)
    : backendApiSettings_(std::move(backendApiSettings)),
      networkSettings_(std::move(networkSettings)),
      analyticsSettings_(std::move(analyticsSettings)),
      analyticsInstaller_(std::move(analyticsInstaller)) {
    // The members are tested and not the parameters, which have been moved from by now.
    // analyticsInstaller_ is left out because null is a valid value for it: BindAnalytics then
    // skips the service.
    if (!backendApiSettings_ || !networkSettings_ || !analyticsSettings_) {
        throw ArgumentNullException(
            "BackendInstaller: backend settings, network settings and analytics settings are needed");
    }
}

void BackendInstaller::InstallBindings(Di::Container& c) {
    // The session API sets the user id through this binding and the state API reads it back, so
    // both must get the same single instance.
    c.Bind<IUserIdProvider>().To<UserIdProvider>().AsSingle().IfNotBound();
    // Bound at the outermost level because ConfigDeliveryApi, created two containers further down,
    // takes these settings as a dependency.
    c.Bind<IBackendApiSettings>().FromInstance(backendApiSettings_).AsSingle();
    const auto sessionData = BindSessionData(c);
    const auto authorization = BindAuthorizationApi(c, sessionData);
    const auto network = CreateNetworkWithAuthSubContainer(c, sessionData, authorization);
    BindBackendApi(c, *network);
    BindAnalytics(c, *network, sessionData);
}

std::shared_ptr<Di::Container> BackendInstaller::BindSessionData(Di::Container& c) {
    auto sub = c.CreateSubContainer();
    // The data path is asked for inside the factory, so it is read when the factory runs and not
    // when this binding is written.
    sub->Bind<PersistentStorage<SessionData>>()
        .FromMethod([](Di::InjectContext&) {
            return std::make_shared<PersistentStorage<SessionData>>(
                Engine::Application::PersistentDataPath());
        })
        .AsSingle();
    // The interfaces are bound in one statement so that AsSingle covers one shared object: a
    // session stored through ISessionDataProvider is then the one the other two interfaces see.
    sub->BindInterfacesTo<SessionDataProvider, ISessionDataProvider, IOAuthStateProvider, ISessionAnalytics>()
        .AsSingle();
    return sub;
}

std::shared_ptr<Di::Container> BackendInstaller::BindAuthorizationApi(
    Di::Container& c, const std::shared_ptr<Di::Container>& sessionData) {
    auto client = c.CreateSubContainerWithKernel();
    // Account answers carry the credentials: every text of this client masks them.
    client->Bind<ISessionDataProvider>().FromSubContainerResolve(sessionData).AsSingle();
    client->Bind<NetworkClient::ICredentials>().To<SessionCredentials>().AsSingle();
    client->Install<BackendNetworkClientInstaller>(std::make_shared<LibraryJsonConverter>(),
                                                   networkSettings_);
    // The API goes into a child of the client's container, where it can take the client as a
    // dependency; the caller receives the child.
    auto api = client->CreateSubContainerWithKernel();
    api->Bind<IAuthorizationApi>().To<AuthorizationApi>().AsSingle();
    return api;
}

std::shared_ptr<Di::Container> BackendInstaller::CreateNetworkWithAuthSubContainer(
    Di::Container& c, const std::shared_ptr<Di::Container>& sessionData,
    const std::shared_ptr<Di::Container>& authorization) {
    auto network = c.CreateSubContainerWithKernel();
    network->Bind<ISessionDataProvider>().FromSubContainerResolve(sessionData).AsSingle();
    network->Bind<IOAuthStateProvider>().FromSubContainerResolve(sessionData).AsSingle();
    // This API comes from the branch without authentication. Its requests therefore do not pass
    // the OAuth handler of the client built here, which would otherwise need a token in order to
    // fetch one.
    network->Bind<IAuthorizationApi>().FromSubContainerResolve(authorization).AsSingle();
    // The session API, created in a child of this container, takes this utility as a dependency;
    // the outer container gets no binding for it here.
    network->Bind<BackendNetworkUtility>().AsSingle();
    network->Bind<NetworkClient::ICredentials>().To<SessionCredentials>().AsSingle();
    network->Install<BackendAuthNetworkClientInstaller>(std::make_shared<LibraryJsonConverter>(),
                                                        networkSettings_);
    return network;
}

// The APIs share one container so that they can find each other: BackendStateApi takes IStateApi
// and BackendConfigDeliveryApi takes IConfigDeliveryApi. Just the session, state and
// config-delivery interfaces that callers use are then passed on to the outer container.
void BackendInstaller::BindBackendApi(Di::Container& c, Di::Container& network) {
    auto api = network.CreateSubContainerWithKernel();
    api->Bind<IBackendSessionApi>().To<BackendSessionApi>().AsSingle();
    api->Bind<IStateApi>().To<StateApi>().AsSingle();
    api->Bind<IBackendStateApi>().To<BackendStateApi>().AsSingle();
    api->Bind<IConfigDeliveryApi>().To<ConfigDeliveryApi>().AsSingle();
    api->Bind<IBackendConfigDeliveryApi>().To<BackendConfigDeliveryApi>().AsSingle();
    c.Bind<IBackendSessionApi>().FromSubContainerResolve(api).AsSingle();
    c.Bind<IBackendStateApi>().FromSubContainerResolve(api).AsSingle();
    c.Bind<IBackendConfigDeliveryApi>().FromSubContainerResolve(api).AsSingle();
}

void BackendInstaller::BindAnalytics(Di::Container& c, Di::Container& network,
                                     const std::shared_ptr<Di::Container>& sessionData) {
    auto analytics = network.CreateSubContainerWithKernel();
    analytics->Bind<Analytics::IAnalyticsSettings>().FromInstance(analyticsSettings_).AsSingle();
    // The given settings are bound first, then wrapped, and the installer runs last, so what it
    // installs resolves the wrapped settings.
    analytics->Decorate<Analytics::IAnalyticsSettings>().With<AnalyticsSettingsProvider>();
    if (analyticsInstaller_) {
        analytics->Install(*analyticsInstaller_);
    }
    // Taken from the session data and not from the analytics container, so this interface is
    // available even when no analytics installer was given.
    c.Bind<ISessionAnalytics>().FromSubContainerResolve(sessionData).AsSingle();
    // Without the installer nothing here has put an IAnalyticsService into the analytics
    // container, and this binding would point at an empty place.
    if (analyticsInstaller_) {
        c.Bind<Analytics::IAnalyticsService>().FromSubContainerResolve(analytics).AsSingle();
    }
}

}  // namespace Kestrel::Backend
