#pragma once

#include <memory>
#include <string>

#include "app/network/IRequestHandler.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// The saved game of the current user (read at each call; before the session starts the address
// ends in "/" and nothing).
class IBackendStateApi {
public:
    virtual ~IBackendStateApi() = default;
    virtual Task<std::string> GetState(CancellationToken cancellationToken) = 0;
    virtual std::shared_ptr<NetworkClient::IRequestHandler> SaveState(
        std::string gameState, CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
