#pragma once

#include <memory>

#include "app/network/IMessageHandler.h"
#include "platform/di/Inject.h"
#include "platform/web/WebRequestService.h"

namespace Kestrel::NetworkClient {

// The innermost handler: sends the request as an engine web request and hands back what came.
class WebRequestSendHandler final : public IMessageHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Engine::WebRequestService>>;
    explicit WebRequestSendHandler(std::shared_ptr<Engine::WebRequestService> service);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<Engine::WebRequestService> service_;
};

}  // namespace Kestrel::NetworkClient
