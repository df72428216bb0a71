/*
 * Declares the game-state calls of the backend: one fetches a user's state, the other sends it,
 * and both get their address from ResolveEndpoint.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/backend/IBackendApiSettings.h"
#include "app/backend/IStateApi.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {
// A forward declaration is enough for the shared_ptr members, and spares includers the client's
// header.
class INetworkClient;
}

namespace Kestrel::Backend {

class StateApi final : public IStateApi {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<NetworkClient::INetworkClient>, std::shared_ptr<IBackendApiSettings>>;
    // Throws ArgumentNullException when either argument is null, so the methods use both members
    // unchecked. The parameters keep the order listed in Dependencies.
    StateApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
             std::shared_ptr<IBackendApiSettings> backendApiSettings);

    Task<std::string> FetchState(std::string userId, CancellationToken cancellationToken) override;
    std::shared_ptr<NetworkClient::IRequestHandler> SendState(std::string userId, std::string gameState,
                                                              CancellationToken cancellationToken) override;

    // The game-state address, "/" and the user id as one path segment.
    std::string ResolveEndpoint(std::string_view userId) const;

private:
    std::shared_ptr<NetworkClient::INetworkClient> networkClient_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
};

}  // namespace Kestrel::Backend
