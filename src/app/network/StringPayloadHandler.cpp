/*
 * Swaps a text payload for its bytes on the way in and decodes the answer's bytes into a string on
 * the way out, around one call of the wrapped handler. Decoding can span several frames, so the
 * task may be suspended again after the answer has come.
 */
#include "app/network/StringPayloadHandler.h"

#include "app/network/FrameSlices.h"
#include "platform/async/FrameWaits.h"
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
    // Without a text payload copy is null and the caller's own context goes on.
    auto send = wrapped_->SendCoreAsync(copy ? copy : ctx, result);
    AnyResponse answer = co_await std::move(send);
    // An answer that has a value already, has no bytes or was not asked for as text passes
    // unchanged.
    if (!answer.HasValue() && !answer.Content().empty() && result.isText) {
        const std::string_view bytes = Utf8::SkipBom(AsText(answer.Content()));
        std::string text;
        text.reserve(bytes.size());
        // Large texts are decoded a slice per frame.
        std::size_t at = 0;
        for (;;) {
            const bool done = FrameSlices::Run([&] {
                // The end is moved to a character boundary, since a cut inside a multi-byte
                // character would garble it.
                const std::size_t end = Utf8::NextBoundary(bytes, at + FrameSlices::SliceBytes);
                Utf8::DecodeAppend(bytes.substr(at, end - at), text);
                at = end;
                return at == bytes.size();
            });
            if (done) {
                break;
            }
            auto nextFrame = NextFrame(Engine::FramePoint::EarlyUpdate, ctx->CancellationToken());
            co_await nextFrame;
        }
        co_return AnyResponse(answer, std::any(std::move(text)));
    }
    co_return std::move(answer);
}

}  // namespace Kestrel::NetworkClient
