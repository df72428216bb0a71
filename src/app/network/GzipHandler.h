#pragma once

#include <memory>

#include "app/network/IMessageHandler.h"
#include "app/network/INetworkClientSettings.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// For calls that allow compression: sends the body gzip-compressed and inflates an answer
// labelled "Content-Encoding: gzip", up to the settings' limit (beyond it the request fails as a
// data-processing failure).
class GzipHandler final : public IMessageHandler {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<INetworkClientSettings>>;
    GzipHandler(std::shared_ptr<IMessageHandler> wrappedHandler,
                std::shared_ptr<INetworkClientSettings> settings);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<IMessageHandler> wrappedHandler_;
    std::shared_ptr<INetworkClientSettings> settings_;
};

}  // namespace Kestrel::NetworkClient
