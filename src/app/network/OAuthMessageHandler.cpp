#include "app/network/OAuthMessageHandler.h"

#include <exception>

#include "app/network/FailureKinds.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

OAuthMessageHandler::OAuthMessageHandler(std::shared_ptr<IMessageHandler> wrappedHandler,
                                         std::shared_ptr<IOAuthDelegate> oAuthDelegate)
    : wrappedHandler_(std::move(wrappedHandler)), oAuthDelegate_(std::move(oAuthDelegate)) {
    if (!wrappedHandler_ || !oAuthDelegate_) {
        throw ArgumentNullException(
            "OAuthMessageHandler: a wrapped handler and an OAuth delegate are needed");
    }
}

Task<AnyResponse> OAuthMessageHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    const RequestContextPtr copy = RequestContext::Mutate(*ctx);
    const ScopedContext scope(copy);
    // Each refresh must be followed by a send, and a 401 earns one refresh per request: tokens the
    // server keeps refusing (or that count as expired the moment they arrive) would otherwise
    // have the client refresh and resend for ever.
    bool refreshedOnAuthFailure = false;
    bool justRefreshed = false;
    for (;;) {
        auto ensure = oAuthDelegate_->EnsureToken(copy);
        const bool ready = co_await ensure;
        if (ready) {
            std::exception_ptr failure;
            try {
                auto send = wrappedHandler_->SendCoreAsync(copy, result);
                AnyResponse answer = co_await std::move(send);
                co_return std::move(answer);
            } catch (...) {
                failure = std::current_exception();
            }
            const auto* webFailure = AsWebRequestFailure(failure);
            if (webFailure == nullptr || !oAuthDelegate_->IsAuthException(*webFailure) ||
                refreshedOnAuthFailure) {
                std::rethrow_exception(failure);
            }
            refreshedOnAuthFailure = true;
            copy->SetHeader(AuthorizationHeader, {});
        } else if (justRefreshed) {
            throw InvalidOperationException("The access token obtained by a refresh is still not usable");
        }
        auto refresh = oAuthDelegate_->RefreshToken(copy);
        const bool refreshed = co_await refresh;
        if (!refreshed) {
            throw InvalidOperationException(
                "Ошибка в реализации, выполнение не должно дойти до этого вызова.");
        }
        justRefreshed = true;
    }
}

}  // namespace Kestrel::NetworkClient
