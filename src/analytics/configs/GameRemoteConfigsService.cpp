/*
 * Wraps a remote-config service for the game's config records and binds the wrapper in the
 * container. Calls are forwarded to the one wrapped service, so loading state and results live
 * there and not here.
 */
#include "analytics/configs/GameRemoteConfigsService.h"

#include <utility>

#include "app/backend/RemoteConfigInstaller.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"

namespace Cobbleton::Analytics {

GameRemoteConfigsService::GameRemoteConfigsService(std::shared_ptr<Service> service) : service_(std::move(service)) {
    // Tests the member, since the parameter has been moved from. The other methods rely on this
    // and use the pointer unchecked.
    if (!service_) {
        throw Kestrel::ArgumentNullException("GameRemoteConfigsService: a remote-config service is needed");
    }
}

std::shared_ptr<const Kestrel::Backend::RemoteConfigAggregator<Config>> GameRemoteConfigsService::RemoteConfigAggregator()
    const {
    return service_->RemoteConfigAggregator();
}

bool GameRemoteConfigsService::IsLoading() const { return service_->IsLoading(); }

Kestrel::Task<std::shared_ptr<const Kestrel::Backend::RemoteConfigAggregator<Config>>> GameRemoteConfigsService::LoadConfigs(
    std::string version, Kestrel::CancellationToken cancellationToken) {
    return service_->LoadConfigs(std::move(version), std::move(cancellationToken));
}

void GameRemoteConfigsService::Dispose() {
    // The service interface does not promise IDisposable, so a service without it is left alone.
    if (auto* disposable = dynamic_cast<Kestrel::IDisposable*>(service_.get())) {
        disposable->Dispose();
    }
}

void GameRemoteConfigsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The wrapper implements the same interface it takes in its constructor. The sub-container
    // keeps the inner service apart, so the outer binding of that interface can mean the wrapper.
    auto sub = c.CreateSubContainer();
    sub->Install<Kestrel::Backend::RemoteConfigInstaller<Config>>(
        Kestrel::Backend::RemoteConfigClasses<Config>{Kestrel::Backend::RemoteConfigClass<Config>::Of<AnalyticsConfig>()});
    sub->Bind<GameRemoteConfigsService>().AsSingle();
    c.BindInterfacesAndSelfTo<GameRemoteConfigsService, Kestrel::Backend::IRemoteConfigsService<Config>,
                              Kestrel::Di::IDisposable>()
        .FromSubContainerResolve(sub)
        .AsSingle();
}

}  // namespace Cobbleton::Analytics
