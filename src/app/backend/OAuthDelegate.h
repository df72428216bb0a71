#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/backend/BackendNetworkUtility.h"
#include "app/backend/IAuthorizationApi.h"
#include "app/backend/IBackendApiSettings.h"
#include "app/backend/IOAuthStateProvider.h"
#include "app/backend/ISessionDataProvider.h"
#include "app/network/IOAuthDelegate.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend {

// Puts the session's bearer token on authenticated requests and obtains new tokens: with the
// refresh token, or by a new authorization when there is none or the server refused it.
//
// One acquisition runs at a time (the authorization section of the session data provider). A
// request that finds a section open waits for it to end and looks at the held token again: when
// the section brought new tokens it goes out with them, otherwise it opens a section of its own.
// So no request fails because another got there first. A token counts as expired once its
// remaining life (against the engine's UTC clock) is at most the backend settings' threshold.
class OAuthDelegate final : public NetworkClient::IOAuthDelegate {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<ISessionDataProvider>, std::shared_ptr<IOAuthStateProvider>,
                   std::shared_ptr<IAuthorizationApi>, std::shared_ptr<IBackendApiSettings>,
                   std::shared_ptr<BackendNetworkUtility>>;
    OAuthDelegate(std::shared_ptr<ISessionDataProvider> sessionDataProvider,
                  std::shared_ptr<IOAuthStateProvider> stateProvider,
                  std::shared_ptr<IAuthorizationApi> authorizationApi,
                  std::shared_ptr<IBackendApiSettings> backendApiSettings,
                  std::shared_ptr<BackendNetworkUtility> networkUtility);

    Task<bool> EnsureToken(NetworkClient::RequestContextPtr ctx) override;
    Task<bool> RefreshToken(NetworkClient::RequestContextPtr ctx) override;

private:
    // What a finished acquisition may have changed.
    struct HeldTokens {
        std::shared_ptr<const SessionData> record;
        std::optional<std::string> accessToken;
        std::int64_t expireData = 0;
        friend bool operator==(const HeldTokens&, const HeldTokens&) = default;
    };

    HeldTokens CurrentTokens() const;
    bool HasUsableToken() const;
    // Puts "Bearer <token>" on the request when the held token is usable.
    bool TrySetToken(NetworkClient::RequestContext& ctx) const;
    // Stores the answer's tokens in a copy of the record and makes it current once it is written.
    void UpdateSessionData(const SessionData& session, const OAuthData& answer);

    std::shared_ptr<ISessionDataProvider> sessionDataProvider_;
    std::shared_ptr<IOAuthStateProvider> stateProvider_;
    std::shared_ptr<IAuthorizationApi> authorizationApi_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
    std::shared_ptr<BackendNetworkUtility> networkUtility_;
};

}  // namespace Kestrel::Backend
