#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/network/ICredentials.h"
#include "app/network/IMessageHandler.h"
#include "app/network/INetworkClientSettings.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Inject.h"

namespace Kestrel::NetworkClient {

// Writes one request text and one answer or failure line per attempt through the client logger.
// Request and answer texts follow the settings' log level; failure lines are written at every level.
class LogHandler final : public IMessageHandler {
public:
    // What the texts may show. The client of the account calls (registration, authorization,
    // token refresh) carries credentials in bodies and answers, so its texts stop after their first
    // line and its failure lines leave out the answer's text, which may echo them.
    enum class Detail : std::uint8_t { Full, FirstLinesOnly };
    // Bound in the container of the client whose texts must stop after their first line.
    struct Options {
        Detail detail = Detail::Full;
    };

    // Shown in place of the value of an "Authorization" header.
    static constexpr std::string_view AuthorizationMask = "***";

    // Bodies and answers longer than this are shown cut, with their length: a 10 MB save in the log
    // helps nobody, and decoding it would stall the frame.
    static constexpr std::size_t MaxShownBytes = 64 * 1024;

    using Dependencies = Di::Inject<std::shared_ptr<IMessageHandler>, std::shared_ptr<IClientLogger>,
                                    std::shared_ptr<INetworkClientSettings>, Di::Optional<Options>,
                                    Di::Optional<ICredentials>>;
    // Without options the texts are written in full; with credentials their values are masked.
    LogHandler(std::shared_ptr<IMessageHandler> wrapped, std::shared_ptr<IClientLogger> clientLogger,
               std::shared_ptr<INetworkClientSettings> settings, std::shared_ptr<Options> options = nullptr,
               std::shared_ptr<ICredentials> credentials = nullptr);

    Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) override;

private:
    void WriteRequest(const RequestContext& ctx);
    void WriteAnswer(const RequestContext& ctx, const IResponse& answer);
    void WriteFailure(const RequestContext& ctx, const std::exception_ptr& failure);
    void AppendDate();
    void AppendText(ByteSpan bytes);
    void Flush();

    std::shared_ptr<IMessageHandler> wrapped_;
    std::shared_ptr<IClientLogger> clientLogger_;
    std::shared_ptr<INetworkClientSettings> settings_;
    Detail detail_;
    std::shared_ptr<ICredentials> credentials_;
    // One text builder for every text: each is built and written with no await in between.
    std::string builder_;
};

}  // namespace Kestrel::NetworkClient
