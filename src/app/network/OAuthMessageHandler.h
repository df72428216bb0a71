#pragma once

#include <memory>
#include <string_view>

#include "app/network/IMessageHandler.h"
#include "app/network/IOAuthDelegate.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Sends authenticated requests with a valid bearer token, obtaining fresh tokens first when there
// is none, and once more when the server answers 401. A second 401 reaches the caller.
class OAuthMessageHandler final : public IMessageHandler {
public:
    static constexpr std::string_view AuthorizationHeader = "Authorization";

    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<IOAuthDelegate>>;
    OAuthMessageHandler(std::shared_ptr<IMessageHandler> wrappedHandler,
                        std::shared_ptr<IOAuthDelegate> oAuthDelegate);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<IMessageHandler> wrappedHandler_;
    std::shared_ptr<IOAuthDelegate> oAuthDelegate_;
};

}  // namespace Kestrel::NetworkClient
