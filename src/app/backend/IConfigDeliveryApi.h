#pragma once

#include <memory>
#include <string>

#include "app/backend/BackendConfig.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// The config set of one version, authenticated and uncompressed. None when the answer held none
// (empty, not labelled JSON, or JSON null).
class IConfigDeliveryApi {
public:
    virtual ~IConfigDeliveryApi() = default;
    virtual Task<std::shared_ptr<BackendConfig>> FetchConfig(std::string version,
                                                             CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
