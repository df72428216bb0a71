/*
 * Declares the interface through which a config set is fetched by version, as a task that gives a
 * shared BackendConfig.
 */
#pragma once

#include <memory>
#include <string>

#include "app/backend/BackendConfig.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// What the remote-config service fetches config sets through.
class IBackendConfigDeliveryApi {
public:
    virtual ~IBackendConfigDeliveryApi() = default;
    // The version comes by value, so an implementation can move it on or keep it while suspended.
    virtual Task<std::shared_ptr<BackendConfig>> FetchConfig(std::string version,
                                                             CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
