#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/backend/IBackendApiSettings.h"
#include "app/network/IMessageHandler.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend::Offline {

// In offline mode answers every request itself, at once, by the path of its URL: canned answers
// for the account calls, an empty body for everything else; code 200, JSON content type. Nothing
// is sent. The mode is read at every request; online, requests pass inward untouched.
class OfflineMessageHandler final : public NetworkClient::IMessageHandler {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<NetworkClient::IMessageHandler>, std::shared_ptr<IBackendApiSettings>>;
    OfflineMessageHandler(std::shared_ptr<NetworkClient::IMessageHandler> wrappedHandler,
                          std::shared_ptr<IBackendApiSettings> backendApiSettings);

    Task<NetworkClient::AnyResponse> SendCoreAsync(NetworkClient::RequestContextPtr ctx,
                                                   NetworkClient::ResultType result) override;

    Task<NetworkClient::AnyResponse> HandleOffline(const NetworkClient::RequestContext& ctx);
    // The answer text for a path (compared exactly with the path of each account address).
    std::string GetResponse(std::string_view uriPath) const;

    std::size_t CachedPathCount() const { return responsesCache_.size(); }

private:
    std::shared_ptr<NetworkClient::IMessageHandler> wrappedHandler_;
    std::shared_ptr<IBackendApiSettings> backendApiSettings_;
    // Answer bytes by path, made on first use of each path and kept for the handler's life.
    std::map<std::string, std::shared_ptr<const ByteBuffer>, std::less<>> responsesCache_;
};

}  // namespace Kestrel::Backend::Offline
