#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel {

// The telemetry vendor's shared start-up: the first call runs it, later callers wait for that run.
class ITelemetrySdkInitializer {
public:
    virtual ~ITelemetrySdkInitializer() = default;
    virtual bool IsInitialized() const = 0;
    // True when the vendor's dependencies are available and it has started.
    virtual Task<bool> InitializeAsync(CancellationToken token) = 0;
};

}  // namespace Kestrel
