#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/network/IRequestHandler.h"
#include "app/network/NetworkConstants.h"
#include "app/network/Payload.h"
#include "app/network/QueryParameters.h"
#include "app/network/RetrySettings.h"
#include "app/network/Status.h"
#include "app/network/Stopwatch.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/bytes/Bytes.h"
#include "platform/web/WebHeaders.h"

namespace Kestrel::NetworkClient {

class RequestContext;
using RequestContextPtr = std::shared_ptr<RequestContext>;

// One request on its way through the handler chain. Handlers never change the context they are
// given: a step that changes the request works on a copy made by Mutate and disposes it when the
// step ends. The caller's own context is also the request handle of PutRequestAsync.
class RequestContext final : public IRequestHandler, public std::enable_shared_from_this<RequestContext> {
public:
    // The header map comes from the shared pool and goes back to it on disposal.
    RequestContext(std::string endpoint, QueryParameters query, std::string method, Net::Payload payload,
                   bool shouldAuthenticate, std::unique_ptr<Engine::WebHeaders> headers,
                   Net::RetrySettings retrySettings, ::Kestrel::CancellationToken token);
    ~RequestContext() override;
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;

    // A copy of `context` with: `url` unless empty, `payload` (a text) unless empty, `bodyData`
    // unless none; the headers copied, and when `header` has a key, that key set to its value;
    // its own cancellation source linked to the context's token; status, response and attempts copied.
    static RequestContextPtr Mutate(const RequestContext& context, std::string_view url = {},
                                    std::string_view payload = {},
                                    const std::pair<std::string, std::string>& header = {},
                                    std::optional<ByteBuffer> bodyData = std::nullopt);

    // While one lives, the requests made on this thread are logged by their first lines only, as
    // the account client's are: for callers whose bodies carry device ids.
    class FirstLinesOnlyScope {
    public:
        FirstLinesOnlyScope() { ++depth_; }
        ~FirstLinesOnlyScope() { --depth_; }
        FirstLinesOnlyScope(const FirstLinesOnlyScope&) = delete;
        FirstLinesOnlyScope& operator=(const FirstLinesOnlyScope&) = delete;
        static bool Active() { return depth_ > 0; }

    private:
        inline static thread_local int depth_ = 0;
    };

    const std::string& Endpoint() const { return endpoint_; }
    // Made inside a FirstLinesOnlyScope (copies keep it).
    bool LogsFirstLinesOnly() const { return firstLinesOnly_; }
    const QueryParameters& Query() const { return query_; }
    const std::string& Method() const { return method_; }
    const Net::Payload& Payload() const { return payload_; }
    bool ShouldAuthenticate() const { return shouldAuthenticate_; }
    // None until the text-payload handler fills it.
    const std::optional<ByteBuffer>& BodyData() const { return bodyData_; }
    // The full address with the query; empty until the URL builder made it.
    const std::string& URL() const { return url_; }
    const std::shared_ptr<const IResponse>& Response() const { return response_; }
    void SetResponse(std::shared_ptr<const IResponse> response) { response_ = std::move(response); }
    Net::Status Status() const override { return status_; }
    void SetStatus(Net::Status status) { status_ = status; }
    const Engine::WebHeaders& Headers() const;
    ::Kestrel::CancellationToken CancellationToken() const { return cancellationSource_.Token(); }
    std::int32_t TryCount() const { return tryCount_; }

    // The "Content-Type" and "Accept-Encoding" values; empty when absent.
    std::string_view ContentType() const;
    std::string_view AcceptEncoding() const;
    bool SupportCompression() const;
    std::int32_t TimeoutInSeconds() const { return retrySettings_.timeoutInSeconds; }
    // Attempts started so far are at most the retry count (so a count of 3 gives 4 attempts).
    bool HasRetries() const { return tryCount_ <= retrySettings_.networkRetryCount; }
    bool IsSuccess() const override;

    // Sets the header when it is present already or the value is not empty: an empty value never
    // adds an absent header and clears a present one.
    void SetHeader(std::string_view key, std::string_view value);
    // Counts an attempt and restarts the attempt's stopwatch.
    void CountRetry();
    // The rest of the attempt's time-out window (zero once it has passed) goes into `timeToWait`
    // (ticks of 100 ns) and the status becomes Timeout; the task waits that long in scaled game
    // time at the update point, cancelled by the context's token, and sets the status back to
    // Pending however it ends.
    Task<> GetTimeout(std::int64_t& timeToWait);
    // Stops the attempt's stopwatch.
    void Complete();
    void Cancel() override;
    void Dispose() override;

    void OnComplete(std::shared_ptr<const IResponse> response);
    void OnFail(std::exception_ptr failure);
    void OnCancel();
    Task<std::shared_ptr<const IResponse>> CompleteTask() const override { return completionSource_.Task(); }

private:
    static Task<> WaitTimeout(RequestContextPtr self, std::int64_t ticks);

    std::string endpoint_;
    QueryParameters query_;
    std::string method_;
    Net::Payload payload_;
    bool shouldAuthenticate_;
    bool firstLinesOnly_ = FirstLinesOnlyScope::Active();
    std::optional<ByteBuffer> bodyData_;
    std::shared_ptr<const IResponse> response_;
    std::string url_;
    Net::Status status_ = Net::Status::Pending;
    std::unique_ptr<Engine::WebHeaders> requestHeaders_;
    Net::RetrySettings retrySettings_;
    CancellationTokenSource cancellationSource_;
    Stopwatch stopwatch_;
    CompletionSource<std::shared_ptr<const IResponse>> completionSource_;
    std::int32_t tryCount_ = 0;
};

// Disposes a context (a handler's copy, or the client's own) when the step that made it ends, in
// any way. An empty pointer is left alone.
class ScopedContext {
public:
    explicit ScopedContext(RequestContextPtr copy) : copy_(std::move(copy)) {}
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    ~ScopedContext() {
        if (copy_) {
            copy_->Dispose();
        }
    }

private:
    RequestContextPtr copy_;
};

}  // namespace Kestrel::NetworkClient
