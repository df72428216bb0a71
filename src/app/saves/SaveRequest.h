#pragma once

#include <memory>
#include <string>

#include "app/network/IRequestHandler.h"

namespace Cobbleton::App {

// One snapshot on its way to the backend.
class SaveRequest {
public:
    explicit SaveRequest(std::string payload) : payload_(std::move(payload)) {}

    const std::string& Payload() const { return payload_; }
    // Its upload has ended: cancelled, failed or complete (false before the upload starts).
    bool IsDone() const;

    // The upload's handle; empty until the upload starts.
    std::shared_ptr<Kestrel::NetworkClient::IRequestHandler> requestHandler;

private:
    std::string payload_;
};

}  // namespace Cobbleton::App
