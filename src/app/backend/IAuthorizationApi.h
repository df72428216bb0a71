#pragma once

#include <string>

#include "app/backend/Request.h"
#include "app/backend/Response.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Backend {

// The account calls, sent without authentication or compression. Each fails when its request
// fails; a web-request failure then carries no answer text, which may echo credentials.
class IAuthorizationApi {
public:
    virtual ~IAuthorizationApi() = default;
    virtual Task<Registration> RegistrationRequest(Profile profile, CancellationToken cancellationToken) = 0;
    virtual Task<Response::Authorization> AuthorizationRequest(std::string userId, std::string authToken,
                                                               Profile profile,
                                                               CancellationToken cancellationToken) = 0;
    virtual Task<OAuthData> RefreshAccessRequest(std::string refreshToken,
                                                 CancellationToken cancellationToken) = 0;
};

}  // namespace Kestrel::Backend
