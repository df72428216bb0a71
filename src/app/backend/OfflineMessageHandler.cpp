/*
 * Sits before another message handler and decides at each request whether to pass it on or answer
 * it locally. A local answer is chosen by URL path: GetResponse gives the text on the first
 * request for a path, and its bytes are then reused from the cache. Failures on the local route
 * come back inside the returned task.
 */
#include "app/backend/OfflineMessageHandler.h"

#include "app/backend/OfflineResponses.h"
#include "app/network/NetworkConstants.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Uri.h"

namespace Kestrel::Backend::Offline {
namespace {

// The absolute path of an address: its path part only, "/" when it has none.
std::string AbsolutePath(std::string_view address) {
    const auto uri = Uri::Parse(address);
    if (!uri) {
        throw FormatException("Invalid URI: \"" + std::string(address) + "\"");
    }
    return uri->path.empty() ? std::string("/") : uri->path;
}

}  // namespace

OfflineMessageHandler::OfflineMessageHandler(std::shared_ptr<NetworkClient::IMessageHandler> wrappedHandler,
                                             std::shared_ptr<IBackendApiSettings> backendApiSettings)
    : wrappedHandler_(std::move(wrappedHandler)), backendApiSettings_(std::move(backendApiSettings)) {
    if (!wrappedHandler_ || !backendApiSettings_) {
        throw ArgumentNullException(
            "OfflineMessageHandler: a wrapped handler and backend settings are needed");
    }
}

Task<NetworkClient::AnyResponse> OfflineMessageHandler::SendCoreAsync(NetworkClient::RequestContextPtr ctx,
                                                                      NetworkClient::ResultType result) {
    // The local answer carries raw bytes and does not consult the requested result type.
    if (backendApiSettings_->IsOfflineMode()) {
        return HandleOffline(*ctx);
    }
    return wrappedHandler_->SendCoreAsync(std::move(ctx), result);
}

Task<NetworkClient::AnyResponse> OfflineMessageHandler::HandleOffline(
    const NetworkClient::RequestContext& ctx) {
    // This is a plain function, not a coroutine, so without the catch an exception would leave the
    // call itself instead of surfacing when the task is awaited.
    try {
        const std::string path = AbsolutePath(ctx.URL());
        // The first answer for a path stays: later changes to the configured addresses, or a reset
        // of the canned texts, do not reach a cached path. Empty answers are cached too.
        auto cached = responsesCache_.find(path);
        if (cached == responsesCache_.end()) {
            cached = responsesCache_
                         .emplace(path, std::make_shared<const ByteBuffer>(ToByteBuffer(GetResponse(path))))
                         .first;
        }
        // Headers are made for each answer, while the body bytes are shared and const.
        auto headers = std::make_shared<Engine::WebHeaders>();
        headers->Set(NetworkClient::NetworkConstants::ContentTypeHeader,
                     NetworkClient::NetworkConstants::JsonContentType);
        return Task<NetworkClient::AnyResponse>::FromResult(
            NetworkClient::AnyResponse(cached->second, 200, std::move(headers), {}));
    } catch (...) {
        return Task<NetworkClient::AnyResponse>::FromException(std::current_exception());
    }
}

// The settings' addresses are read and parsed at each call, and an unparsable one throws. If two
// share a path, the earlier check wins. A trailing slash counts, so "/a/" does not match "/a".
std::string OfflineMessageHandler::GetResponse(std::string_view uriPath) const {
    if (uriPath == AbsolutePath(backendApiSettings_->GetRegistrationUrl())) {
        return Cobbleton::Backend::OfflineResponses::RegistrationJson();
    }
    if (uriPath == AbsolutePath(backendApiSettings_->GetAuthorizationUrl())) {
        return Cobbleton::Backend::OfflineResponses::AuthorizationJson();
    }
    if (uriPath == AbsolutePath(backendApiSettings_->GetAccessRefreshUrl())) {
        return Cobbleton::Backend::OfflineResponses::RefreshTokenJson();
    }
    return {};
}

}  // namespace Kestrel::Backend::Offline
