/*
 * Gives the network tests their shared parts: a recording logger, a scripted OAuth delegate,
 * settings, and functions that build the handler chains and clients. A test fills a ClientParts,
 * builds a client from it and runs frames until a task has ended. The handlers keep pointers to
 * the same parts, so the test can change settings or read counters while the client lives. Two
 * further classes capture engine log lines and unobserved failures for as long as they exist.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/backend/BackendApiSettings.h"
#include "app/backend/LibraryJsonConverter.h"
#include "app/backend/OfflineMessageHandler.h"
#include "app/network/GzipHandler.h"
#include "app/network/IOAuthDelegate.h"
#include "app/network/JsonSerializeHandler.h"
#include "app/network/LogHandler.h"
#include "app/network/NetworkClient.h"
#include "app/network/NetworkClientSettings.h"
#include "app/network/OAuthMessageHandler.h"
#include "app/network/RequestContextFactory.h"
#include "app/network/RetryHandler.h"
#include "app/network/StringPayloadHandler.h"
#include "app/network/UrlBuilder.h"
#include "app/network/WebRequestSendHandler.h"
#include "core/logging/IClientLogger.h"
#include "platform/async/UnobservedFailureReport.h"
#include "platform/engine/Debug.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/web/FakeWebTransport.h"
#include "support/FrameHarness.h"

namespace Kestrel::NetworkClient::Testing {

using Kestrel::Testing::FrameHarness;

class RecordingLogger final : public IClientLogger {
public:
    // The view may not outlive the call, so its text is copied.
    void Log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// Sets "Authorization: Bearer <token>" on authenticated requests; refreshing moves to the next
// token. Counts the calls.
class FakeOAuthDelegate final : public IOAuthDelegate {
public:
    // Answers at once with a finished task, so no frame is needed. False means that no usable
    // token exists, and the request is then left without a header.
    Task<bool> EnsureToken(RequestContextPtr ctx) override {
        ++ensureCalls;
        if (!ctx->ShouldAuthenticate()) {
            ctx->SetHeader("Authorization", {});
            return Task<bool>::FromResult(true);
        }
        // A header that is already set is kept, even if the token has changed since. An absent
        // header and an empty one count the same.
        if (!ctx->Headers().Get("Authorization").value_or("").empty()) {
            return Task<bool>::FromResult(true);
        }
        // tokensUsable is only compared with zero and not counted down.
        if (token.empty() || tokensUsable == 0) {
            return Task<bool>::FromResult(false);
        }
        ctx->SetHeader("Authorization", "Bearer " + token);
        return Task<bool>::FromResult(true);
    }
    // The token changes even when refreshAnswers makes the refresh report failure. The first call
    // gives "token-1", the second "token-2". With tokensUsable at 0, EnsureToken goes on answering
    // false after it.
    Task<bool> RefreshToken(RequestContextPtr) override {
        ++refreshCalls;
        token = "token-" + std::to_string(refreshCalls);
        return Task<bool>::FromResult(refreshAnswers);
    }

    std::string token;
    // 0: tokens are always taken as expired.
    int tokensUsable = 1;
    bool refreshAnswers = true;
    int ensureCalls = 0;
    int refreshCalls = 0;
};

// A small record, as the backend sends and receives them.
struct Profile {
    std::string device_id;
    std::string platform;
    // Tests compare the JSON text exactly, so the order of these two calls is part of the expected
    // result.
    void WriteJson(Json::Writer& writer) const {
        writer("device_id", device_id);
        writer("platform", platform);
    }
    void ReadJson(const Json::Reader& reader) {
        reader("device_id", device_id);
        reader("platform", platform);
    }
    bool operator==(const Profile&) const = default;
};

// With the defaults, a lost connection leads to up to four attempts: the first and three retries,
// three seconds apart.
inline std::shared_ptr<NetworkClientSettings> MakeSettings(LogLevel level = LogLevel::Normal,
                                                           int retryCount = 3, int timeoutSeconds = 3) {
    auto settings = std::make_shared<NetworkClientSettings>();
    settings->logLevel = level;
    settings->retrySettings.networkRetryCount = retryCount;
    settings->retrySettings.timeoutInSeconds = timeoutSeconds;
    return settings;
}

// What a client is built of; the chains are the ones the backend clients use.
struct ClientParts {
    // The one part without a default: it needs the frame loop of the test and has to be set before
    // a chain is built.
    std::shared_ptr<Engine::WebRequestService> service;
    // Shared, not copied, into the handlers: changing a value here reaches clients that are
    // already built.
    std::shared_ptr<NetworkClientSettings> settings = MakeSettings();
    std::shared_ptr<Backend::BackendApiSettings> api = std::make_shared<Backend::BackendApiSettings>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeOAuthDelegate> oauth = std::make_shared<FakeOAuthDelegate>();
    std::shared_ptr<IJsonConverter> converter = std::make_shared<Backend::LibraryJsonConverter>();
};

// Base has just the handlers common to all three; the other two put their own between sending and
// the URL builder.
enum class Chain { Base, Unauthenticated, Authenticated };

// Builds from the inside out. Each step wraps the handler so far, so the last one made is the
// first to see a request, and sending comes last.
inline std::shared_ptr<IMessageHandler> BuildChain(Chain chain, const ClientParts& parts) {
    std::shared_ptr<IMessageHandler> handler = std::make_shared<WebRequestSendHandler>(parts.service, parts.settings);
    // A request passes offline, retry, gzip and log here, so the log handler comes after gzip, and
    // is told to keep to first lines.
    if (chain == Chain::Unauthenticated) {
        handler = std::make_shared<LogHandler>(
            handler, parts.logger, parts.settings,
            std::make_shared<LogHandler::Options>(LogHandler::Options{LogHandler::Detail::FirstLinesOnly}));
        handler = std::make_shared<GzipHandler>(handler, parts.settings);
        handler = std::make_shared<RetryHandler>(handler, parts.logger);
        handler = std::make_shared<Backend::Offline::OfflineMessageHandler>(handler, parts.api);
    } else if (chain == Chain::Authenticated) {
        // Here log lies outside gzip and so meets the body before it is packed. OAuth lies inside
        // retry, so each attempt asks for the token again.
        handler = std::make_shared<GzipHandler>(handler, parts.settings);
        handler = std::make_shared<LogHandler>(handler, parts.logger, parts.settings);
        handler = std::make_shared<OAuthMessageHandler>(handler, parts.oauth);
        handler = std::make_shared<RetryHandler>(handler, parts.logger);
        // Outside the other backend handlers, so that an offline answer involves no retry, token,
        // log line or sending.
        handler = std::make_shared<Backend::Offline::OfflineMessageHandler>(handler, parts.api);
    }
    // These three come last, so they run first: JSON turns the payload into text, then the string
    // payload and the URL are dealt with. The handlers inside, offline included, therefore see the
    // finished address.
    handler = std::make_shared<UrlBuilder>(handler);
    handler = std::make_shared<StringPayloadHandler>(handler);
    return std::make_shared<JsonSerializeHandler>(handler, parts.converter);
}

inline std::shared_ptr<NetworkClient> BuildClient(Chain chain, const ClientParts& parts) {
    return std::make_shared<NetworkClient>(BuildChain(chain, parts),
                                           std::make_shared<RequestContextFactory>(parts.settings));
}

// Runs frames until the task has ended (or `maxFrames` ran); whether it ended.
template <class T>
bool RunUntilDone(FrameHarness& harness, const Task<T>& task, int maxFrames = 5000) {
    return harness.driver.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
}

// Collects the engine log while it lives.
class EngineLog {
public:
    // Relies on sink_ being declared before previous_: members are initialised in that order, and
    // the sink must exist when it is installed. Nested logs have to end in reverse order, or the
    // wrong handler is put back.
    EngineLog() : sink_(std::make_shared<Sink>()), previous_(Engine::Debug::SetHandler(sink_)) {}
    ~EngineLog() { Engine::Debug::SetHandler(std::move(previous_)); }
    // A copy would put the previous handler back a second time.
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;
    const std::vector<std::string>& Lines() const { return sink_->lines; }

private:
    struct Sink final : Engine::ILogHandler {
        void LogFormat(Engine::LogType, std::string_view message) override { lines.emplace_back(message); }
        // Exceptions join the messages in one list as text, in the order they arrive.
        void LogException(std::exception_ptr exception) override {
            lines.push_back(Engine::DescribeException(std::move(exception)));
        }
        std::vector<std::string> lines;
    };
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<Engine::ILogHandler> previous_;
};

// Counts what reaches the report of unobserved failures while it lives.
class UnobservedFailures {
public:
    UnobservedFailures()
        : previous_(UnobservedFailureReport::SetHandler([this](std::exception_ptr) { ++count; })) {}
    // The installed handler points to this object, so it has to be replaced before count is gone.
    ~UnobservedFailures() { UnobservedFailureReport::SetHandler(std::move(previous_)); }
    int count = 0;

private:
    UnobservedFailureReport::Handler previous_;
};

// The failure a finished task ended with, as E (null when it is none, or not an E). `keep` holds it.
template <class E, class T>
const E* FailureAs(const Task<T>& task, std::exception_ptr& keep) {
    // Overwrites what keep held before, so a pointer from an earlier call with the same variable
    // must no longer be used.
    keep = task.Exception();
    if (!keep) {
        return nullptr;
    }
    try {
        std::rethrow_exception(keep);
    } catch (const E& failure) {
        // Caught by reference, so types derived from E match too, and the address is that of the
        // exception object and not of a local copy.
        return &failure;
    } catch (...) {
        return nullptr;
    }
}

inline std::string Text(const ByteBuffer& bytes) {
    return std::string(AsText(bytes));
}

}  // namespace Kestrel::NetworkClient::Testing
