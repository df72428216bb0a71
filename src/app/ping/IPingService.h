#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Cobbleton::App {

// Whether the backend is reachable: one check, and the periodic check of the session.
class IPingService {
public:
    virtual ~IPingService() = default;
    // True when the GET of the status address succeeded; false when it failed with a web-request
    // failure or was cancelled. Any other failure fails the task.
    virtual Kestrel::Task<bool> Ping(Kestrel::CancellationToken token) = 0;
    virtual void RunAutoPing() = 0;
    virtual void StopAutoPing() = 0;
};

}  // namespace Cobbleton::App
