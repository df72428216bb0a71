#include "app/network/GzipHandler.h"

#include <string>

#include "app/network/NetworkConstants.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Gzip.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {

GzipHandler::GzipHandler(std::shared_ptr<IMessageHandler> wrappedHandler,
                         std::shared_ptr<INetworkClientSettings> settings)
    : wrappedHandler_(std::move(wrappedHandler)), settings_(std::move(settings)) {
    if (!wrappedHandler_ || !settings_) {
        throw ArgumentNullException("GzipHandler: a wrapped handler and settings are needed");
    }
}

Task<AnyResponse> GzipHandler::SendCoreAsync(RequestContextPtr ctx, ResultType result) {
    if (!ctx->SupportCompression()) {
        auto send = wrappedHandler_->SendCoreAsync(ctx, result);
        AnyResponse answer = co_await std::move(send);
        co_return std::move(answer);
    }
    if (!ctx->BodyData()) {
        throw ArgumentNullException("Value cannot be null. (Parameter 'buffer')");
    }
    const RequestContextPtr copy =
        RequestContext::Mutate(*ctx, {}, {},
                               {std::string(NetworkConstants::ContentEncodingHeader),
                                std::string(NetworkConstants::GzipContentEncoding)},
                               Gzip::Compress(*ctx->BodyData()));
    const ScopedContext scope(copy);
    auto send = wrappedHandler_->SendCoreAsync(copy, result);
    AnyResponse answer = co_await std::move(send);
    if (answer.ResponseHeaders().Get(NetworkConstants::ContentEncodingHeader) !=
        NetworkConstants::GzipContentEncoding) {
        co_return std::move(answer);
    }
    ByteBuffer content;
    try {
        content = Gzip::Decompress(answer.Content(), settings_->MaxDecompressedBytes());
    } catch (const GzipLimitException& error) {
        throw Engine::WebRequestException(Engine::WebRequestResult::DataProcessingError,
                                          answer.ResponseCode(), error.what(), {}, answer.ResponseHeaders());
    }
    co_return AnyResponse(answer, std::any(), std::move(content));
}

}  // namespace Kestrel::NetworkClient
