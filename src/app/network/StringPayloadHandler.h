#pragma once

#include <memory>

#include "app/network/IMessageHandler.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Turns a text payload into the body (UTF-8), and a body into the text value of a text result.
class StringPayloadHandler final : public IMessageHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>>;
    explicit StringPayloadHandler(std::shared_ptr<IMessageHandler> wrapped);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<IMessageHandler> wrapped_;
};

}  // namespace Kestrel::NetworkClient
