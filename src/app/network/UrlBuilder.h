#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/network/IMessageHandler.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Gives the request its full URL: the endpoint with the query values, rebuilt with the port always
// written and "/" for an empty path.
class UrlBuilder final : public IMessageHandler {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>>;
    explicit UrlBuilder(std::shared_ptr<IMessageHandler> wrapped);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

    // Throws ArgumentNullException for an empty endpoint and FormatException for one that is no URI.
    static std::string BuildUrl(std::string_view endpoint, const QueryParameters& query);

private:
    std::shared_ptr<IMessageHandler> wrapped_;
};

}  // namespace Kestrel::NetworkClient
