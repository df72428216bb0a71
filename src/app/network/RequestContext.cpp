#include "app/network/RequestContext.h"

#include <chrono>

#include "app/network/HeaderMapPool.h"
#include "platform/async/FrameWaits.h"

namespace Kestrel::NetworkClient {

RequestContext::RequestContext(std::string endpoint, QueryParameters query, std::string method,
                               Net::Payload payload, bool shouldAuthenticate,
                               std::unique_ptr<Engine::WebHeaders> headers, Net::RetrySettings retrySettings,
                               ::Kestrel::CancellationToken token)
    : endpoint_(std::move(endpoint)),
      query_(std::move(query)),
      method_(std::move(method)),
      payload_(std::move(payload)),
      shouldAuthenticate_(shouldAuthenticate),
      requestHeaders_(headers ? std::move(headers) : HeaderMapPool::Shared().Rent()),
      retrySettings_(retrySettings),
      cancellationSource_(CancellationTokenSource::CreateLinkedTokenSource(token)) {}

RequestContext::~RequestContext() {
    Dispose();
}

RequestContextPtr RequestContext::Mutate(const RequestContext& context, std::string_view url,
                                         std::string_view payload,
                                         const std::pair<std::string, std::string>& header,
                                         std::optional<ByteBuffer> bodyData) {
    auto headers = HeaderMapPool::Shared().Rent();
    for (const auto& [name, value] : context.Headers().Fields()) {
        headers->Set(name, value);
    }
    if (!header.first.empty()) {
        headers->Remove(header.first);
        headers->Set(header.first, header.second);
    }
    auto copy = std::make_shared<RequestContext>(context.endpoint_, context.query_, context.method_,
                                                 payload.empty() ? context.payload_ : Net::Payload(payload),
                                                 context.shouldAuthenticate_, std::move(headers),
                                                 context.retrySettings_, context.CancellationToken());
    copy->url_ = url.empty() ? context.url_ : std::string(url);
    copy->bodyData_ = bodyData ? std::move(bodyData) : context.bodyData_;
    copy->status_ = context.status_;
    copy->response_ = context.response_;
    copy->tryCount_ = context.tryCount_;
    copy->firstLinesOnly_ = context.firstLinesOnly_;
    return copy;
}

const Engine::WebHeaders& RequestContext::Headers() const {
    static const Engine::WebHeaders none;
    return requestHeaders_ ? *requestHeaders_ : none;
}

std::string_view RequestContext::ContentType() const {
    return Headers().Get(NetworkConstants::ContentTypeHeader).value_or(std::string_view());
}

std::string_view RequestContext::AcceptEncoding() const {
    return Headers().Get(NetworkConstants::AcceptEncodingHeader).value_or(std::string_view());
}

bool RequestContext::SupportCompression() const {
    return AcceptEncoding() == NetworkConstants::GzipContentEncoding;
}

bool RequestContext::IsSuccess() const {
    return status_ == Net::Status::Complete && response_ != nullptr && response_->ResponseCode() >= 200 &&
           response_->ResponseCode() <= 299;
}

void RequestContext::SetHeader(std::string_view key, std::string_view value) {
    if (requestHeaders_ && (requestHeaders_->Has(key) || !value.empty())) {
        requestHeaders_->Set(key, value);
    }
}

void RequestContext::CountRetry() {
    stopwatch_.Restart();
    ++tryCount_;
}

Task<> RequestContext::GetTimeout(std::int64_t& timeToWait) {
    const std::int64_t window = std::int64_t{retrySettings_.timeoutInSeconds} * Stopwatch::TicksPerSecond;
    const std::int64_t left = window - stopwatch_.ElapsedTicks();
    timeToWait = left > 0 ? left : 0;
    status_ = Net::Status::Timeout;
    return WaitTimeout(shared_from_this(), timeToWait);
}

Task<> RequestContext::WaitTimeout(RequestContextPtr self, std::int64_t ticks) {
    const ScopeGuard backToPending([self] { self->status_ = Net::Status::Pending; });
    const std::chrono::duration<double> wait(static_cast<double>(ticks) / Stopwatch::TicksPerSecond);
    co_await Delay(wait, DelayType::DeltaTime, self->CancellationToken(), FramePoint::Update);
}

void RequestContext::Complete() {
    stopwatch_.Stop();
}

void RequestContext::Cancel() {
    cancellationSource_.Cancel();
}

void RequestContext::Dispose() {
    stopwatch_.Stop();
    cancellationSource_.Dispose();
    if (requestHeaders_) {
        HeaderMapPool::Shared().Return(std::move(requestHeaders_));
    }
}

void RequestContext::OnComplete(std::shared_ptr<const IResponse> response) {
    response_ = response;
    status_ = Net::Status::Complete;
    completionSource_.TrySetResult(std::move(response));
}

void RequestContext::OnFail(std::exception_ptr failure) {
    status_ = Net::Status::Error;
    completionSource_.TrySetException(std::move(failure));
}

void RequestContext::OnCancel() {
    status_ = Net::Status::Cancelled;
    completionSource_.TrySetCanceled(CancellationToken());
}

}  // namespace Kestrel::NetworkClient
