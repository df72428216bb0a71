#pragma once

#include <memory>
#include <string>

#include "app/network/IRequestHandler.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// The player's saved game on the backend, as text both ways, authenticated and compressed.
class IStateApi {
public:
    virtual ~IStateApi() = default;
    virtual Task<std::string> FetchState(std::string userId, CancellationToken cancellationToken) = 0;
    // The upload runs on its own; its handle is returned at once.
    virtual std::shared_ptr<NetworkClient::IRequestHandler> SendState(
        std::string userId, std::string gameState, CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
