#include "app/network/StringPayloadHandler.h"

#include "platform/base/Exceptions.h"
#include "platform/bytes/Utf8.h"

namespace Kestrel::NetworkClient {

StringPayloadHandler::StringPayloadHandler(std::shared_ptr<IMessageHandler> wrapped)
    : wrapped_(std::move(wrapped)) {
    if (!wrapped_) {
        throw ArgumentNullException("StringPayloadHandler: a wrapped handler is needed");
    }
}

Task<AnyResponse> StringPayloadHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    RequestContextPtr copy;
    if (ctx->Payload().IsText()) {
        copy = RequestContext::Mutate(*ctx, {}, {}, {}, ToByteBuffer(ctx->Payload().Text()));
    }
    const ScopedContext scope(copy);
    auto send = wrapped_->SendCoreAsync(copy ? copy : ctx, result);
    AnyResponse answer = co_await std::move(send);
    if (!answer.HasValue() && !answer.Content().empty() && result.isText) {
        co_return AnyResponse(answer, std::any(Utf8::Decode(answer.Content())));
    }
    co_return std::move(answer);
}

}  // namespace Kestrel::NetworkClient
