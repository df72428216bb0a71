/*
 * Copies the context's address, body, limits and headers onto one engine web request, awaits it
 * and packs the bytes, response code, headers and error into the answer. An error the request
 * reports is handed back in that answer, not thrown by this code.
 */
#include "app/network/WebRequestSendHandler.h"

#include <algorithm>

#include "app/network/NetworkConstants.h"
#include "platform/base/Exceptions.h"
#include "platform/web/WebRequest.h"

namespace Kestrel::NetworkClient {

WebRequestSendHandler::WebRequestSendHandler(std::shared_ptr<Engine::WebRequestService> service,
                                             std::shared_ptr<INetworkClientSettings> settings)
    : service_(std::move(service)), settings_(std::move(settings)) {
    if (!service_ || !settings_) {
        throw ArgumentNullException("WebRequestSendHandler: a web-request service and settings are needed");
    }
}

Task<AnyResponse> WebRequestSendHandler::SendCoreAsync(RequestContextPtr ctx, ResultType) {
    // Held by the frame, so the request is disposed on every path.
    const auto request = std::make_unique<Engine::WebRequest>(ctx->URL(), ctx->Method());
    // A body on a GET is left out without an error.
    if (ctx->Method() != "GET" && ctx->BodyData()) {
        request->SetUploadData(*ctx->BodyData());
    }
    // A negative time-out is raised to 0.
    request->SetTimeout(std::max(ctx->TimeoutInSeconds(), 0));
    request->SetMaxDownloadBytes(settings_->MaxResponseBytes());
    for (const auto& [name, value] : ctx->Headers().Fields()) {
        if (!value.empty()) {
            request->SetRequestHeader(name, value);
        }
    }
    // These two come after the loop, so an entry of the same name in the map is not set after
    // them. Unlike the loop, they are set even when empty.
    request->SetRequestHeader(NetworkConstants::ContentTypeHeader, ctx->ContentType());
    request->SetRequestHeader(NetworkConstants::AcceptEncodingHeader, ctx->AcceptEncoding());
    ctx->SetStatus(Net::Status::Processing);
    auto send = request->SendAsync(*service_, ctx->CancellationToken());
    co_await send;
    co_return AnyResponse(request->TakeDownloadedBytes(), request->ResponseCode(), request->ResponseHeaders(),
                          request->Error());
}

}  // namespace Kestrel::NetworkClient
