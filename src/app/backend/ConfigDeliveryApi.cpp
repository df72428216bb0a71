/*
 * Fetches a config set for a version in two layers: ConfigDeliveryApi builds the address and sends
 * the request, and BackendConfigDeliveryApi forwards to it behind the interface that callers
 * outside the module use.
 */
#include "app/backend/ConfigDeliveryApi.h"

#include "app/backend/PathSegment.h"
#include "app/network/INetworkClient.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {

ConfigDeliveryApi::ConfigDeliveryApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                                     std::shared_ptr<IBackendApiSettings> backendApiSettings)
    : networkClient_(std::move(networkClient)), backendApiSettings_(std::move(backendApiSettings)) {
    if (!networkClient_ || !backendApiSettings_) {
        throw ArgumentNullException("ConfigDeliveryApi: a network client and backend settings are needed");
    }
}

Task<std::shared_ptr<BackendConfig>> ConfigDeliveryApi::FetchConfig(std::string version,
                                                                    CancellationToken cancellationToken) {
    // The base address is asked for at each call, so a change in the settings reaches the next
    // fetch. Version "1.2" becomes the last segment, as in "<address>/1.2".
    return networkClient_->GetAsync<std::shared_ptr<BackendConfig>>(
        AppendPathSegment(backendApiSettings_->GetVersionServiceUrl(), version), std::move(cancellationToken),
        true, false);
}

BackendConfigDeliveryApi::BackendConfigDeliveryApi(std::shared_ptr<IConfigDeliveryApi> configDeliveryApi)
    : configDeliveryApi_(std::move(configDeliveryApi)) {
    if (!configDeliveryApi_) {
        throw ArgumentNullException("BackendConfigDeliveryApi: a config-delivery API is needed");
    }
}

// A coroutine, so its parameters are taken by value: they live in its frame and do not depend on
// the caller's strings.
Task<std::shared_ptr<BackendConfig>> BackendConfigDeliveryApi::FetchConfig(
    std::string version, CancellationToken cancellationToken) {
    auto fetch = configDeliveryApi_->FetchConfig(std::move(version), std::move(cancellationToken));
    // A failure of the inner fetch is rethrown here and reaches the caller through this task; an
    // answer is passed on unchanged.
    std::shared_ptr<BackendConfig> answer = co_await fetch;
    co_return answer;
}

}  // namespace Kestrel::Backend
