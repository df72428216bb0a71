#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::AddressableAssets::Requests {

// One operation on the content system with a result of type T, run by the addressable client.
// SendAsync makes one attempt; after ClearAsync has completed it may be sent again, starting afresh.
// ClearAsync releases every content handle the last attempt left and completes once they are no
// longer valid. Requests that still hold handles after a success are also IDisposable: their
// creator disposes them when the client is done.
template <class T>
class IAddressableRequest {
public:
    using ResultType = T;

    virtual ~IAddressableRequest() = default;
    virtual Task<T> SendAsync(CancellationToken token = {}) = 0;
    virtual Task<> ClearAsync(CancellationToken token = {}) = 0;
};

}  // namespace Kestrel::AddressableAssets::Requests
