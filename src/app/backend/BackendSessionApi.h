#pragma once

#include <memory>

#include "app/backend/BackendNetworkUtility.h"
#include "app/backend/IAuthorizationApi.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/backend/ISessionDataProvider.h"
#include "app/backend/IUserIdProvider.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend {

// Opens the backend session at start-up: the session cached on the device, or a new registration.
// Neither asks for tokens; the first authenticated request does.
class BackendSessionApi final : public IBackendSessionApi {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<ISessionDataProvider>, std::shared_ptr<IUserIdProvider>,
                   std::shared_ptr<IAuthorizationApi>, std::shared_ptr<BackendNetworkUtility>>;
    BackendSessionApi(std::shared_ptr<ISessionDataProvider> sessionDataProvider,
                      std::shared_ptr<IUserIdProvider> userIdProvider,
                      std::shared_ptr<IAuthorizationApi> authorizationApi,
                      std::shared_ptr<BackendNetworkUtility> networkUtility);

    // A failure is logged as "Не получилось достучаться до сервера: <failure>", naming the failure
    // without any answer or file content (they may hold credentials).
    Task<bool> TryInitializeSessionAsync(CancellationToken cancellationToken) override;

private:
    // Registers a new user and stores the session before anything else sees it.
    Task<std::shared_ptr<SessionData>> RegisterNewUserAsync(CancellationToken cancellationToken);

    std::shared_ptr<ISessionDataProvider> sessionDataProvider_;
    std::shared_ptr<IUserIdProvider> userIdProvider_;
    std::shared_ptr<IAuthorizationApi> authorizationApi_;
    std::shared_ptr<BackendNetworkUtility> networkUtility_;
};

// A session API that needs no backend: initialization succeeds at once. No installer binds it:
// offline play keeps the online session API, whose requests the offline handler answers.
class OfflineBackendSessionApi final : public IBackendSessionApi {
public:
    Task<bool> TryInitializeSessionAsync(CancellationToken cancellationToken) override;
    Task<> RefreshSessionAsync(CancellationToken cancellationToken);
};

}  // namespace Kestrel::Backend
