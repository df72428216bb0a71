#pragma once

#include <memory>
#include <vector>

#include "platform/web/WebTransfer.h"

namespace Kestrel::Engine {

// Moves web transfers forward without ever blocking the caller. The service polls it once per frame.
class IWebTransport {
public:
    virtual ~IWebTransport() = default;

    virtual void Start(const std::shared_ptr<WebTransfer>& transfer) = 0;
    // Stops a running transfer; it is never reported as finished afterwards.
    virtual void Abort(WebTransfer& transfer) = 0;
    // Does the work that is ready now and appends the transfers that ended, with their response
    // complete (result and error set), to `finished`.
    virtual void Poll(std::vector<std::shared_ptr<WebTransfer>>& finished) = 0;
    virtual std::size_t ActiveCount() const = 0;
};

}  // namespace Kestrel::Engine
