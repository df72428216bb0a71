/*
 * Declares the two layers of config delivery, the one that sends the request and the one that
 * forwards to it. Both hold just shared pointers set at construction, so a fetch leaves nothing
 * behind in them.
 */
#pragma once

#include <memory>

#include "app/backend/IBackendApiSettings.h"
#include "app/backend/IBackendConfigDeliveryApi.h"
#include "app/backend/IConfigDeliveryApi.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {
// A forward declaration is enough because this header holds the client only through a shared_ptr;
// the source file, which calls it, includes the full type.
class INetworkClient;
}

namespace Kestrel::Backend {

class ConfigDeliveryApi final : public IConfigDeliveryApi {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<NetworkClient::INetworkClient>, std::shared_ptr<IBackendApiSettings>>;
    ConfigDeliveryApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                      std::shared_ptr<IBackendApiSettings> backendApiSettings);

    // GET of the version-service address, "/" and the version as one path segment.
    Task<std::shared_ptr<BackendConfig>> FetchConfig(std::string version,
                                                     CancellationToken cancellationToken) override;

private:
    std::shared_ptr<NetworkClient::INetworkClient> networkClient_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
};

// Depends on the IConfigDeliveryApi interface and not on the class above, so the sending layer can
// be replaced without touching this one.
class BackendConfigDeliveryApi final : public IBackendConfigDeliveryApi {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IConfigDeliveryApi>>;
    // Throws ArgumentNullException on null, so FetchConfig can use the pointer without a test.
    explicit BackendConfigDeliveryApi(std::shared_ptr<IConfigDeliveryApi> configDeliveryApi);

    Task<std::shared_ptr<BackendConfig>> FetchConfig(std::string version,
                                                     CancellationToken cancellationToken) override;

private:
    std::shared_ptr<IConfigDeliveryApi> configDeliveryApi_;
};

}  // namespace Kestrel::Backend
