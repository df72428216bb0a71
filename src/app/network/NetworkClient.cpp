#include "app/network/NetworkClient.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

NetworkClient::NetworkClient(std::shared_ptr<IMessageHandler> messageHandler,
                             std::shared_ptr<RequestContextFactory> requestContextFactory)
    : messageHandler_(std::move(messageHandler)), requestContextFactory_(std::move(requestContextFactory)) {
    if (!messageHandler_ || !requestContextFactory_) {
        throw ArgumentNullException("NetworkClient: a message handler and a context factory are needed");
    }
}

Task<AnyResponse> NetworkClient::GetCoreAsync(std::string url, CancellationToken cancellationToken,
                                              bool requireAuthentication, bool supportCompression,
                                              QueryParameters query, ResultType result) {
    auto ctx = requestContextFactory_->CreateGet(std::move(url), headers_, std::move(cancellationToken),
                                                 requireAuthentication, supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result);
}

Task<AnyResponse> NetworkClient::PutCoreAsync(std::string url, Payload payload,
                                              CancellationToken cancellationToken, bool requireAuthentication,
                                              bool supportCompression, QueryParameters query,
                                              ResultType result) {
    auto ctx = requestContextFactory_->CreatePut(std::move(url), std::move(payload), headers_,
                                                 std::move(cancellationToken), requireAuthentication,
                                                 supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result);
}

std::shared_ptr<IRequestHandler> NetworkClient::PutRequestCore(std::string url, Payload payload,
                                                               CancellationToken cancellationToken,
                                                               bool requireAuthentication,
                                                               bool supportCompression, QueryParameters query,
                                                               ResultType result) {
    auto ctx = requestContextFactory_->CreatePut(std::move(url), std::move(payload), headers_,
                                                 std::move(cancellationToken), requireAuthentication,
                                                 supportCompression, std::move(query));
    RunRequest(messageHandler_, ctx, result).Forget();
    return ctx;
}

Task<AnyResponse> NetworkClient::PostCoreAsync(std::string url, Payload payload,
                                               CancellationToken cancellationToken,
                                               bool requireAuthentication, bool supportCompression,
                                               QueryParameters query, ResultType result) {
    auto ctx = requestContextFactory_->CreatePost(std::move(url), std::move(payload), headers_,
                                                  std::move(cancellationToken), requireAuthentication,
                                                  supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result);
}

Task<AnyResponse> NetworkClient::Send(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                                      ResultType result) {
    const ScopedContext dispose(ctx);
    auto send = handler->SendCoreAsync(ctx, result);
    AnyResponse answer = co_await std::move(send);
    co_return std::move(answer);
}

Task<> NetworkClient::RunRequest(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                                 ResultType result) {
    try {
        auto send = handler->SendCoreAsync(ctx, result);
        AnyResponse answer = co_await std::move(send);
        ctx->OnComplete(std::make_shared<const AnyResponse>(std::move(answer)));
    } catch (const OperationCanceledException&) {
        ctx->OnCancel();
        throw;
    } catch (...) {
        ctx->OnFail(std::current_exception());
        throw;
    }
}

}  // namespace Kestrel::NetworkClient
