#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::AddressableAssets {

// Brings the content system up and makes it use the newest catalogs of the content server.
class IAddressableInitializer {
public:
    virtual ~IAddressableInitializer() = default;
    virtual Task<> InitializeAsync(CancellationToken token = {}) = 0;
    virtual Task<> UpdateContentAsync(CancellationToken token = {}) = 0;
};

}  // namespace Kestrel::AddressableAssets
