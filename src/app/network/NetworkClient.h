#pragma once

#include <memory>

#include "app/network/ICredentials.h"
#include "app/network/IMessageHandler.h"
#include "app/network/INetworkClient.h"
#include "app/network/RequestContextFactory.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Packs each call into a context, hands it to the outermost handler of the chain and gives the
// caller the answer's value. The chain stays alive while any of its requests is in flight.
class NetworkClient final : public INetworkClient {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<RequestContextFactory>,
                                    Di::Optional<ICredentials>>;
    // With credentials, failures that quote the server's answer reach callers with their values masked.
    NetworkClient(std::shared_ptr<IMessageHandler> messageHandler,
                  std::shared_ptr<RequestContextFactory> requestContextFactory,
                  std::shared_ptr<ICredentials> credentials = nullptr);

    Engine::WebHeaders& Headers() override { return headers_; }

    Task<AnyResponse> GetCoreAsync(std::string url, CancellationToken cancellationToken,
                                   bool requireAuthentication, bool supportCompression, QueryParameters query,
                                   ResultType result) override;
    Task<AnyResponse> PutCoreAsync(std::string url, Payload payload, CancellationToken cancellationToken,
                                   bool requireAuthentication, bool supportCompression, QueryParameters query,
                                   ResultType result) override;
    std::shared_ptr<IRequestHandler> PutRequestCore(std::string url, Payload payload,
                                                    CancellationToken cancellationToken,
                                                    bool requireAuthentication, bool supportCompression,
                                                    QueryParameters query, ResultType result) override;
    Task<AnyResponse> PostCoreAsync(std::string url, Payload payload, CancellationToken cancellationToken,
                                    bool requireAuthentication, bool supportCompression,
                                    QueryParameters query, ResultType result) override;

private:
    // Disposes the context however the send ends.
    static Task<AnyResponse> Send(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                                  ResultType result, std::shared_ptr<ICredentials> credentials);
    // Ends the handle as the send ends; a failure goes on to the report of unobserved failures.
    static Task<> RunRequest(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                             ResultType result, std::shared_ptr<ICredentials> credentials);
    // The failure as it may leave the client.
    static std::exception_ptr Masked(std::exception_ptr failure, const ICredentials* credentials);

    std::shared_ptr<IMessageHandler> messageHandler_;
    std::shared_ptr<RequestContextFactory> requestContextFactory_;
    std::shared_ptr<ICredentials> credentials_;
    Engine::WebHeaders headers_;
};

}  // namespace Kestrel::NetworkClient
