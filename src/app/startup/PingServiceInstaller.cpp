/*
 * Fills a sub-container with the ping service and its collaborators, and lets the parent container
 * resolve three interfaces out of it. The parent's bindings are written before the sub-container
 * has any content, so nothing may be resolved through them until InstallBindings has finished.
 */
#include "app/startup/PingServiceInstaller.h"

#include "app/backend/BackendNetworkClientInstaller.h"
#include "app/errors/ConnectionErrorHandler.h"
#include "app/ping/PingService.h"
#include "app/ping/PingServiceJsonConverter.h"
#include "app/ping/PingServiceSettings.h"
#include "app/ping/PingServiceUrlResolver.h"
#include "platform/di/Container.h"

namespace Cobbleton::App {

using namespace Kestrel;

PingServiceInstaller::PingServiceInstaller(std::shared_ptr<PingServiceSettings> pingSettings,
                                           std::shared_ptr<NetworkClient::INetworkClientSettings> networkSettings)
    : pingSettings(std::move(pingSettings)), networkSettings(std::move(networkSettings)) {}

void PingServiceInstaller::InstallBindings(Di::Container& c) {
    const auto q = c.CreateSubContainer();
    c.Bind<IPingService>().FromSubContainerResolve(q).AsSingle();
    c.Bind<IErrorHandler>().FromSubContainerResolve(q).AsSingle();
    c.Bind<IReloadingLocker>().FromSubContainerResolve(q).AsSingle();
    // The settings, the URL resolver and the network client are bound in the sub-container only;
    // the three bindings above do not pass them to the parent.
    q->Bind<PingServiceSettings>().FromInstance(pingSettings).AsSingle();
    q->Bind<IPingService>().To<PingService>().AsSingle();
    q->Bind<IPingServiceUrlResolver>().To<PingServiceUrlResolver>().AsSingle();
    // One handler instance answers to its own type, IErrorHandler and ILockable in here, while the
    // parent sees it as IErrorHandler alone.
    q->BindInterfacesAndSelfTo<ConnectionErrorHandler, IErrorHandler, ILockable>().AsSingle();
    q->BindInterfacesTo<ReloadingLocker, IReloadingLocker>().AsSingle();
    q->Install<Backend::BackendNetworkClientInstaller>(
        std::shared_ptr<NetworkClient::IJsonConverter>(std::make_shared<PingServiceJsonConverter>()), networkSettings);
}

}  // namespace Cobbleton::App
