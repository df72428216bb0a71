#pragma once

#include <memory>

#include "app/network/IMessageHandler.h"
#include "app/network/INetworkClientSettings.h"
#include "platform/di/Inject.h"
#include "platform/web/WebRequestService.h"

namespace Kestrel::NetworkClient {

// The innermost handler: sends the request as an engine web request and hands back what came.
class WebRequestSendHandler final : public IMessageHandler {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<Engine::WebRequestService>, std::shared_ptr<INetworkClientSettings>>;
    WebRequestSendHandler(std::shared_ptr<Engine::WebRequestService> service,
                          std::shared_ptr<INetworkClientSettings> settings);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<Engine::WebRequestService> service_;
    std::shared_ptr<INetworkClientSettings> settings_;
};

}  // namespace Kestrel::NetworkClient
