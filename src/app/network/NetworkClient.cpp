#include "app/network/NetworkClient.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {

NetworkClient::NetworkClient(std::shared_ptr<IMessageHandler> messageHandler,
                             std::shared_ptr<RequestContextFactory> requestContextFactory,
                             std::shared_ptr<ICredentials> credentials)
    : messageHandler_(std::move(messageHandler)),
      requestContextFactory_(std::move(requestContextFactory)),
      credentials_(std::move(credentials)) {
    if (!messageHandler_ || !requestContextFactory_) {
        throw ArgumentNullException("NetworkClient: a message handler and a context factory are needed");
    }
}

Task<AnyResponse> NetworkClient::GetCoreAsync(std::string url, CancellationToken cancellationToken,
                                              bool requireAuthentication, bool supportCompression,
                                              QueryParameters query, ResultType result) {
    auto ctx = requestContextFactory_->CreateGet(std::move(url), headers_, std::move(cancellationToken),
                                                 requireAuthentication, supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result, credentials_);
}

Task<AnyResponse> NetworkClient::PutCoreAsync(std::string url, Payload payload,
                                              CancellationToken cancellationToken, bool requireAuthentication,
                                              bool supportCompression, QueryParameters query,
                                              ResultType result) {
    auto ctx = requestContextFactory_->CreatePut(std::move(url), std::move(payload), headers_,
                                                 std::move(cancellationToken), requireAuthentication,
                                                 supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result, credentials_);
}

std::shared_ptr<IRequestHandler> NetworkClient::PutRequestCore(std::string url, Payload payload,
                                                               CancellationToken cancellationToken,
                                                               bool requireAuthentication,
                                                               bool supportCompression, QueryParameters query,
                                                               ResultType result) {
    auto ctx = requestContextFactory_->CreatePut(std::move(url), std::move(payload), headers_,
                                                 std::move(cancellationToken), requireAuthentication,
                                                 supportCompression, std::move(query));
    RunRequest(messageHandler_, ctx, result, credentials_).Forget();
    return ctx;
}

Task<AnyResponse> NetworkClient::PostCoreAsync(std::string url, Payload payload,
                                               CancellationToken cancellationToken,
                                               bool requireAuthentication, bool supportCompression,
                                               QueryParameters query, ResultType result) {
    auto ctx = requestContextFactory_->CreatePost(std::move(url), std::move(payload), headers_,
                                                  std::move(cancellationToken), requireAuthentication,
                                                  supportCompression, std::move(query));
    return Send(messageHandler_, std::move(ctx), result, credentials_);
}

Task<AnyResponse> NetworkClient::Send(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                                      ResultType result, std::shared_ptr<ICredentials> credentials) {
    const ScopedContext dispose(ctx);
    std::exception_ptr failure;
    try {
        auto send = handler->SendCoreAsync(ctx, result);
        AnyResponse answer = co_await std::move(send);
        co_return std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    std::rethrow_exception(Masked(std::move(failure), credentials.get()));
}

Task<> NetworkClient::RunRequest(std::shared_ptr<IMessageHandler> handler, RequestContextPtr ctx,
                                 ResultType result, std::shared_ptr<ICredentials> credentials) {
    std::exception_ptr failure;
    try {
        auto send = handler->SendCoreAsync(ctx, result);
        AnyResponse answer = co_await std::move(send);
        ctx->OnComplete(std::make_shared<const AnyResponse>(std::move(answer)));
        co_return;
    } catch (const OperationCanceledException&) {
        ctx->OnCancel();
        throw;
    } catch (...) {
        failure = Masked(std::current_exception(), credentials.get());
    }
    ctx->OnFail(failure);
    std::rethrow_exception(failure);
}

std::exception_ptr NetworkClient::Masked(std::exception_ptr failure, const ICredentials* credentials) {
    if (credentials == nullptr) {
        return failure;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::WebRequestException& web) {
        std::string error = web.Error();
        std::string text = web.Text();
        const bool inError = CredentialMask::Apply(error, credentials);
        const bool inText = CredentialMask::Apply(text, credentials);
        if (inError || inText) {
            return std::make_exception_ptr(Engine::WebRequestException(web.Result(), web.ResponseCode(),
                                                                       std::move(error), std::move(text),
                                                                       web.ResponseHeaders()));
        }
    } catch (...) {
    }
    return failure;
}

}  // namespace Kestrel::NetworkClient
