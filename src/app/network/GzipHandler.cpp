/*
 * Compresses request bodies and inflates gzip answers around a wrapped handler. A call that does
 * not support compression passes straight through. Otherwise a copy of its context, with the
 * packed body and the encoding header, is sent in its place. Inflating is spread over frames and
 * bounded by the limit from the settings.
 */
#include "app/network/GzipHandler.h"

#include <string>

#include "app/network/FrameSlices.h"
#include "app/network/NetworkConstants.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Gzip.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {

GzipHandler::GzipHandler(std::shared_ptr<IMessageHandler> wrappedHandler,
                         std::shared_ptr<INetworkClientSettings> settings)
    : wrappedHandler_(std::move(wrappedHandler)), settings_(std::move(settings)) {
    // Checks the members, because the parameters have already been moved from.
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
    // A server may answer uncompressed even to a packed request; such an answer is returned
    // unchanged.
    if (answer.ResponseHeaders().Get(NetworkConstants::ContentEncodingHeader) !=
        NetworkConstants::GzipContentEncoding) {
        co_return std::move(answer);
    }
    // Inflated a slice per frame: an answer at the limit takes a quarter of a second to inflate.
    GzipInflater inflater(answer.Content(), settings_->MaxDecompressedBytes());
    try {
        for (;;) {
            // Runs 64 KiB steps until the output is complete or the frame's 4 ms are spent. A
            // small answer finishes here without waiting for a frame; a larger one resumes in the
            // next, with the inflater keeping its place.
            if (FrameSlices::Run([&] { return inflater.Step(FrameSlices::SliceBytes); })) {
                break;
            }
            auto nextFrame = NextFrame(Engine::FramePoint::EarlyUpdate, ctx->CancellationToken());
            co_await nextFrame;
        }
    } catch (const GzipLimitException& error) {
        // Only the limit is translated, keeping the answer's code and headers; other exceptions,
        // such as a cancelled frame wait, leave unchanged.
        throw Engine::WebRequestException(Engine::WebRequestResult::DataProcessingError,
                                          answer.ResponseCode(), error.what(), {}, answer.ResponseHeaders());
    }
    co_return AnyResponse(answer, std::any(), inflater.TakeOutput());
}

}  // namespace Kestrel::NetworkClient
