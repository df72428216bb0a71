#pragma once

#include <utility>

#include "app/backend/RemoteConfigParser.h"
#include "app/backend/RemoteConfigsService.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"

namespace Kestrel::Backend {

// The remote-config service of the config family T over its listed classes. The container above
// must offer IBackendConfigDeliveryApi and the session's cancellation token.
template <class T>
class RemoteConfigInstaller final : public Di::Installer {
public:
    explicit RemoteConfigInstaller(RemoteConfigClasses<T> configClasses)
        : configClasses_(std::move(configClasses)) {}

    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<RemoteConfigsService<T>, IRemoteConfigsService<T>, Di::IDisposable>()
            .AsSingle();
        container.Bind<RemoteConfigParser<T>>().AsSingle().WithArguments(configClasses_);
    }

private:
    RemoteConfigClasses<T> configClasses_;
};

}  // namespace Kestrel::Backend
