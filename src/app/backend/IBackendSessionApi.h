#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

class IBackendSessionApi {
public:
    virtual ~IBackendSessionApi() = default;
    // Takes the cached session or registers a new user, then publishes the user id. True when a
    // session is held and its user id published; false (after logging why) otherwise.
    virtual Task<bool> TryInitializeSessionAsync(CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
