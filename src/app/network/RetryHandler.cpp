/*
 * Runs the wrapped handler in a loop until it answers, fails for a reason other than the
 * connection, or uses up the retries. The count lives in the context and not in the handler, so
 * requests that share a handler do not share their attempts.
 */
#include "app/network/RetryHandler.h"

#include <exception>
#include <string>

#include "app/network/FailureKinds.h"
#include "app/network/TimeSpanText.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::NetworkClient {

RetryHandler::RetryHandler(std::shared_ptr<IMessageHandler> wrapped, std::shared_ptr<IClientLogger> logger)
    : wrapped_(std::move(wrapped)), logger_(std::move(logger)) {
    if (!wrapped_ || !logger_) {
        throw ArgumentNullException("RetryHandler: a wrapped handler and a logger are needed");
    }
}

Task<AnyResponse> RetryHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    for (;;) {
        // Stops a request that arrives with no attempts; later rounds have passed the same test
        // below.
        if (!ctx->HasRetries()) {
            throw InvalidOperationException(
                "Не удалось выполнить запрос! Количество попыток для отправки запроса <= 0");
        }
        ctx->CountRetry();
        // C++ allows no co_await in a catch block, so the failure is carried out of it.
        std::exception_ptr failure;
        try {
            auto send = wrapped_->SendCoreAsync(ctx, result);
            AnyResponse answer = co_await std::move(send);
            ctx->Complete();
            co_return std::move(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        // The attempt is already counted, so the last one's failure reaches the caller without
        // another wait.
        if (!IsConnectionError(failure) || !ctx->HasRetries()) {
            ctx->Complete();
            std::rethrow_exception(failure);
        }
        std::int64_t timeToWait = 0;
        auto wait = ctx->GetTimeout(timeToWait);
        logger_->Log("Error HttpCode " + std::to_string(AsWebRequestFailure(failure)->ResponseCode()) +
                     " sending request to " + ctx->Endpoint() + ". Retry after " +
                     FormatTimeSpan(timeToWait));
        co_await wait;
        ctx->Complete();
    }
}

}  // namespace Kestrel::NetworkClient
