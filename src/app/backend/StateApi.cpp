/*
 * Fetches and sends a user's game state as text through the network client, at an address built
 * from the backend settings and the user id. Nothing here parses the state.
 */
#include "app/backend/StateApi.h"

#include "app/backend/PathSegment.h"
#include "app/network/INetworkClient.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {

StateApi::StateApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                   std::shared_ptr<IBackendApiSettings> backendApiSettings)
    : networkClient_(std::move(networkClient)), backendApiSettings_(std::move(backendApiSettings)) {
    if (!networkClient_ || !backendApiSettings_) {
        throw ArgumentNullException("StateApi: a network client and backend settings are needed");
    }
}

// Asks the settings for the base address on each call, so nothing is cached here. For the user id
// "42" the result is that address followed by "/42".
std::string StateApi::ResolveEndpoint(std::string_view userId) const {
    return AppendPathSegment(backendApiSettings_->GetGameStateUrl(), userId);
}

// Not a coroutine: the address is built during the call, so an exception from ResolveEndpoint
// reaches the caller directly and not through the task.
Task<std::string> StateApi::FetchState(std::string userId, CancellationToken cancellationToken) {
    return networkClient_->GetAsync<std::string>(ResolveEndpoint(userId), std::move(cancellationToken), true,
                                                 true);
}

// Hands back the client's request handler instead of a task, so the caller follows the upload
// through it. The state text is moved into the payload, not copied.
std::shared_ptr<NetworkClient::IRequestHandler> StateApi::SendState(std::string userId, std::string gameState,
                                                                    CancellationToken cancellationToken) {
    return networkClient_->PutRequestAsync(ResolveEndpoint(userId),
                                           NetworkClient::Payload(std::move(gameState)),
                                           std::move(cancellationToken), true, true);
}

}  // namespace Kestrel::Backend
