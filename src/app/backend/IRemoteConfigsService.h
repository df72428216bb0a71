#pragma once

#include <memory>
#include <string>

#include "app/backend/RemoteConfigAggregator.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// Tuning values from the backend: a config set loaded by version, or the default records.
template <class T>
class IRemoteConfigsService {
public:
    virtual ~IRemoteConfigsService() = default;
    // The last loaded set; none before the first load ends.
    virtual std::shared_ptr<const Backend::RemoteConfigAggregator<T>> RemoteConfigAggregator() const = 0;
    // From construction until the first load ends, and during every load.
    virtual bool IsLoading() const = 0;
    virtual Task<std::shared_ptr<const Backend::RemoteConfigAggregator<T>>> LoadConfigs(
        std::string version, CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
