#pragma once

#include <memory>
#include <string>

#include "analytics/records/Config.h"
#include "app/backend/IRemoteConfigsService.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"

namespace Cobbleton::Analytics {

// The game's face of the remote-config service for its own config records.
class GameRemoteConfigsService final : public Kestrel::Backend::IRemoteConfigsService<Config>,
                                       public Kestrel::IDisposable {
public:
    using Service = Kestrel::Backend::IRemoteConfigsService<Config>;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Service>>;
    explicit GameRemoteConfigsService(std::shared_ptr<Service> service);

    std::shared_ptr<const Kestrel::Backend::RemoteConfigAggregator<Config>> RemoteConfigAggregator() const override;
    bool IsLoading() const override;
    Kestrel::Task<std::shared_ptr<const Kestrel::Backend::RemoteConfigAggregator<Config>>> LoadConfigs(
        std::string version, Kestrel::CancellationToken cancellationToken) override;
    void Dispose() override;

private:
    std::shared_ptr<Service> service_;
};

// Binds GameRemoteConfigsService to its interfaces and itself, built in a sub-container that
// holds the remote-config service of the game's config classes. The container above must offer
// IBackendConfigDeliveryApi and the session's cancellation token.
class GameRemoteConfigsInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Analytics
