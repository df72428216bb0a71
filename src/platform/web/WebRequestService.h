#pragma once

#include <memory>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/web/IWebTransport.h"

namespace Kestrel::Engine {

// Runs the engine's web requests on a transport, polled at the frame's WebRequests slot: finished
// requests complete there, at the early point of the frame, and the loop never waits on the network.
class WebRequestService {
public:
    WebRequestService(FrameLoop& loop, std::shared_ptr<IWebTransport> transport);
    // Aborts what is still running.
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    void Start(const std::shared_ptr<WebTransfer>& transfer);
    void Abort(WebTransfer& transfer);
    std::size_t ActiveCount() const { return transport_->ActiveCount(); }
    IWebTransport& Transport() { return *transport_; }

    // One poll of the transport and completion of what finished; the frame slot calls it.
    void Update();

private:
    std::shared_ptr<IWebTransport> transport_;
    std::vector<std::shared_ptr<WebTransfer>> started_;
    std::vector<std::shared_ptr<WebTransfer>> finished_;
    SlotRegistration registration_;
};

}  // namespace Kestrel::Engine
