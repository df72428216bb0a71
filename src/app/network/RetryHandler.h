#pragma once

#include <memory>

#include "app/network/IMessageHandler.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Tries a request again when it could not connect, up to the retry count, each time after the
// rest of the attempt's time-out window (scaled game time). Any other failure passes at once.
class RetryHandler final : public IMessageHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<IClientLogger>>;
    RetryHandler(std::shared_ptr<IMessageHandler> wrapped, std::shared_ptr<IClientLogger> logger);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    std::shared_ptr<IMessageHandler> wrapped_;
    std::shared_ptr<IClientLogger> logger_;
};

}  // namespace Kestrel::NetworkClient
