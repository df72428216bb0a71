#pragma once

#include <memory>

#include "platform/di/Installer.h"

namespace Kestrel::NetworkClient {
class INetworkClientSettings;
}

namespace Cobbleton::App {

class PingServiceSettings;

// The ping, the connection-error handler and the reloading lock, built in a sub-container of their
// own with a private unauthenticated backend client whose JSON adapter writes and reads nothing.
// The container gets IPingService, IErrorHandler and IReloadingLocker.
class PingServiceInstaller final : public Kestrel::Di::Installer {
public:
    PingServiceInstaller(std::shared_ptr<PingServiceSettings> pingSettings,
                         std::shared_ptr<Kestrel::NetworkClient::INetworkClientSettings> networkSettings);
    void InstallBindings(Kestrel::Di::Container& c) override;

private:
    std::shared_ptr<PingServiceSettings> pingSettings;
    std::shared_ptr<Kestrel::NetworkClient::INetworkClientSettings> networkSettings;
};

}  // namespace Cobbleton::App
