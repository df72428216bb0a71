#pragma once

#include <memory>

#include "app/network/IResponse.h"
#include "app/network/NetworkConstants.h"
#include "app/network/Status.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::NetworkClient {

// The handle of a request that runs on its own: the caller watches it, awaits its completion,
// may cancel it, and disposes it once it has ended.
class IRequestHandler : public IDisposable {
public:
    virtual Net::Status Status() const = 0;
    virtual bool IsSuccess() const = 0;
    // Completes with the answer, ends cancelled, or fails with the request's failure.
    virtual Task<std::shared_ptr<const IResponse>> CompleteTask() const = 0;
    virtual void Cancel() = 0;
};

}  // namespace Kestrel::NetworkClient
