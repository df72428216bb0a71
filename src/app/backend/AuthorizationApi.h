#pragma once

#include <memory>

#include "app/backend/IAuthorizationApi.h"
#include "app/backend/IBackendApiSettings.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {
class INetworkClient;
}

namespace Kestrel::Backend {

// The account calls over the backend client without authentication. An answer that lacks what the
// session needs (a registration without "user" or "auth", tokens without "access_token", as an
// unreadable answer gives) fails with an InvalidOperationException, so that it is never stored.
class AuthorizationApi final : public IAuthorizationApi {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<NetworkClient::INetworkClient>, std::shared_ptr<IBackendApiSettings>>;
    AuthorizationApi(std::shared_ptr<NetworkClient::INetworkClient> networkClient,
                     std::shared_ptr<IBackendApiSettings> backendApiSettings);

    Task<Registration> RegistrationRequest(Profile profile, CancellationToken cancellationToken) override;
    Task<Response::Authorization> AuthorizationRequest(std::string userId, std::string authToken,
                                                       Profile profile,
                                                       CancellationToken cancellationToken) override;
    Task<OAuthData> RefreshAccessRequest(std::string refreshToken,
                                         CancellationToken cancellationToken) override;

private:
    std::shared_ptr<NetworkClient::INetworkClient> networkClient_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
};

}  // namespace Kestrel::Backend
