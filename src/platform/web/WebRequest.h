#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/web/WebRequestService.h"
#include "platform/web/WebTransfer.h"

namespace Kestrel::Engine {

// One HTTP request of the engine: a raw upload of bytes, a buffered download, a time-out in whole
// seconds. Sent once; it completes at the WebRequests slot of a later frame. Answers reach the
// caller as the server sent them: a gzip body stays compressed. Destroying a running request aborts it.
class WebRequest {
public:
    static constexpr std::string_view Get = "GET";
    static constexpr std::string_view Post = "POST";
    static constexpr std::string_view Put = "PUT";
    static constexpr std::string_view Delete = "DELETE";
    static constexpr std::string_view Head = "HEAD";

    WebRequest(std::string url, std::string method = std::string(Get));
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return transfer_->request.url; }
    const std::string& Method() const { return transfer_->request.method; }

    // The body sent for every method the request is given it for.
    void SetUploadData(ByteBuffer data);
    const std::optional<ByteBuffer>& UploadData() const { return transfer_->request.upload; }
    // 0 (the default) waits for ever. A request that runs out of time ends with ConnectionError.
    void SetTimeout(int seconds);
    int Timeout() const { return transfer_->request.timeoutSeconds; }
    // An answer longer than this ends with DataProcessingError; 0 (the default) sets no limit.
    void SetMaxDownloadBytes(std::size_t bytes);
    // An empty value removes the header: no field without a value is sent.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::optional<std::string_view> GetRequestHeader(std::string_view name) const {
        return transfer_->request.headers.Get(name);
    }

    // Starts the transfer. Throws InvalidOperationException when the request was sent before.
    void Send(WebRequestService& service);
    // Sends and completes when the request is done, resuming at the frame's Update point. An error
    // result fails the task with WebRequestException; cancelling `token` aborts the transfer and
    // cancels the task. The task keeps what it needs alive: the request may go before it ends
    // (which aborts the transfer).
    Task<> SendAsync(WebRequestService& service, CancellationToken token = {});
    // Ends a running request at once with ConnectionError and "Request aborted", raising OnCompleted.
    // Does nothing once the request is done.
    void Abort();

    bool IsSent() const { return transfer_->started; }
    bool IsDone() const { return transfer_->done; }
    WebRequestResult Result() const { return transfer_->response.result; }
    bool Succeeded() const { return Result() == WebRequestResult::Success; }
    std::int64_t ResponseCode() const { return transfer_->response.responseCode; }
    // The failure's text; empty on success.
    const std::string& Error() const { return transfer_->response.error; }
    // What has been downloaded so far; the whole answer once done.
    const ByteBuffer& DownloadedBytes() const { return transfer_->response.body; }
    // The answer's bytes moved out, once the request is done (an answer of megabytes is not copied);
    // DownloadedBytes is empty afterwards.
    ByteBuffer TakeDownloadedBytes() { return std::move(transfer_->response.body); }
    std::string_view DownloadedText() const { return AsText(transfer_->response.body); }
    // The answer's announced length, or -1.
    std::int64_t ExpectedContentLength() const { return transfer_->response.contentLength; }
    const WebHeaders& ResponseHeaders() const { return transfer_->response.headers; }
    std::optional<std::string_view> GetResponseHeader(std::string_view name) const {
        return transfer_->response.headers.Get(name);
    }

    // Raised once, when the request is done (at the frame's WebRequests slot, or inside Abort, which
    // destroying a running request does too).
    Event<>& OnCompleted() { return transfer_->onCompleted; }

private:
    std::shared_ptr<WebTransfer> transfer_;
};

}  // namespace Kestrel::Engine
