#pragma once

#include "app/network/RequestContext.h"
#include "platform/async/Task.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {

// Puts the bearer token on authenticated requests and obtains fresh tokens.
class IOAuthDelegate {
public:
    virtual ~IOAuthDelegate() = default;
    // True when the request may go out as it now stands; false when fresh tokens are needed first.
    virtual Task<bool> EnsureToken(RequestContextPtr ctx) = 0;
    // Obtains fresh tokens: true on success; its failures pass to the caller.
    virtual Task<bool> RefreshToken(RequestContextPtr ctx) = 0;
    // The server refused the token: a protocol error with the status 401.
    bool IsAuthException(const Engine::WebRequestException& exception) const {
        return exception.Result() == Engine::WebRequestResult::ProtocolError &&
               exception.ResponseCode() == 401;
    }
};

}  // namespace Kestrel::NetworkClient
